#pragma once
// The failure of a storage operation: the database could not be opened, read or written, or a file
// could not be read, written or renamed. The text says which path and why.

#include <stdexcept>

namespace engine {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
