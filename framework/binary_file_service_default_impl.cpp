/*
 * Takes the path prefix once, at construction; an engine started later leaves it empty.
 */
#include "framework/binary_file_service_default_impl.h"

#include "engine/core/engine.h"

BinaryFileServiceDefaultImpl::BinaryFileServiceDefaultImpl(ILogger* logger) : _Logger(logger) {
  if (engine::Engine::Exists()) _PathPrefix = engine::Engine::Instance().Config().dataDir.string() + "/";
}
