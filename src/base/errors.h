#pragma once
// Exception classes of the core. Every message is Russian text in UTF-8.

#include <stdexcept>
#include <string>

namespace orvix {

// Common base of the program's own exceptions: carries the user-facing message.
class EOrvixError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A short read or write of a stream, or data that cannot be what it claims.
class EStreamError : public EOrvixError {
public:
  using EOrvixError::EOrvixError;
};

// A corrupt zlib stream met by the inflating stream.
class EDecompressionError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

// Reading a document would keep more memory than its budget allows.
class EMemoryBudgetExceeded : public EOrvixError {
public:
  using EOrvixError::EOrvixError;
};

// A versioned section written by a newer program than this one.
class EVersionMismatch : public EOrvixError {
public:
  using EOrvixError::EOrvixError;
};

// The data does not start with the signature of the format being read.
class ESignatureMismatch : public EOrvixError {
public:
  using EOrvixError::EOrvixError;
};

}  // namespace orvix
