#pragma once
#include <string>

#include "framework/data_pool_manager_default_impl.h"
#include "framework/i_persistent_data_pool.h"

class ISerializer;
class ITextFileService;
class ICompressor;

// Holds what it would need to keep the pool in "pdp.dat"; it reads and writes
// no file.
template <class T>
class PersistentDataPoolManagerDefaultImpl : public DataPoolManagerDefaultImpl<T>, public IPersistentDataPool<T> {
 public:
  // None of the three is owned; each may be none.
  PersistentDataPoolManagerDefaultImpl(ISerializer* serializer, ITextFileService* textFileService,
                                       ICompressor* compressor)
      : _CompressData(compressor != nullptr),
        _Serializer(serializer),
        _TextFileService(textFileService),
        _Compressor(compressor) {}

 private:
  std::string _FileName = "pdp.dat";
  bool _CompressData;
  ISerializer* _Serializer;
  ITextFileService* _TextFileService;
  ICompressor* _Compressor;
};
