#include "framework/logger_default_impl.h"
