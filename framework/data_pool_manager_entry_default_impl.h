/*
 * Adds nothing to IDataPoolManagerEntry; it serves as the pools' concrete entry type.
 */
#pragma once
#include "framework/i_data_pool_manager_entry.h"

class DataPoolManagerEntryDefaultImpl : public IDataPoolManagerEntry {};
