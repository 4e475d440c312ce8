/*
 * Gives ICompressor a concrete class that adds nothing of its own.
 */
#pragma once
#include "framework/i_compressor.h"

class CompressorDefaultImpl : public ICompressor {};
