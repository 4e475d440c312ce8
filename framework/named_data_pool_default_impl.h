#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "framework/i_named_data_pool.h"

class ICompressor;
class IIHierarchicalSignalService;
class ILogger;
class ISerializer;
class ITextFileService;
class NDPEntryObject;

// The pool keeps no copies: a tree of nodes over the live records. A node for
// a record holds the record object itself; a node for an int, float or string
// field reads and writes that field of its parent's record in place. Keys that
// are no record field keep their value in a node of their own.
//
// Every node below the root owns the namespace "data." + its key in the signal
// service. Installing a record at a key (Set of a record) first removes the
// nodes of the old record's fields, and with their namespaces every callback
// attached below the key; the key's own namespace and callbacks stay. Then the
// new tree is built and each new record node signals as its build completes,
// deepest first, the installed key last. A leaf write signals only the leaf.
//
// Writes whose value type differs from the bound field's type are refused with
// an error: a field is only ever written with a value of its own type.
class NamedDataPoolDefaultImpl : public INamedDataPool {
 public:
  // Only the signal service is required. The text files and the compressor
  // are kept for the services that reach them through the pool; the
  // serializer renders ToString. logger may be null: messages are then dropped.
  NamedDataPoolDefaultImpl(ISerializer* serializer, ITextFileService* textFiles, ICompressor* compressor,
                           IIHierarchicalSignalService* nsSvc, ILogger* logger);
  ~NamedDataPoolDefaultImpl() override;
  NamedDataPoolDefaultImpl(const NamedDataPoolDefaultImpl&) = delete;
  NamedDataPoolDefaultImpl& operator=(const NamedDataPoolDefaultImpl&) = delete;

  void SetValue(NDPValue value, std::string_view key) override;
  NDPValue GetValue(const ValueType* type, std::string_view key) override;
  bool Exists(std::string_view key) override;
  const ValueType* GetType(std::string_view key) override;

  ISerializer* Serializer() const { return _Serializer; }
  IIHierarchicalSignalService* NSSvc() const { return _NSSvc; }
  ILogger* Logger() const { return _Logger; }

  // Diagnostic JSON of the whole tree as the pool sees it: containers and
  // records as objects of their keys, values in the serializer's form.
  // "" without a serializer.
  std::string ToString() const;

 private:
  void LogError(const std::string& msg) const;

  ISerializer* _Serializer;
  ITextFileService* _TextFileService;
  ICompressor* _Compressor;
  std::unique_ptr<NDPEntryObject> _DataPool;
  IIHierarchicalSignalService* _NSSvc;
  ILogger* _Logger;

  friend class INamedDataPoolEntry;
  friend class NDPEntryObject;
};
