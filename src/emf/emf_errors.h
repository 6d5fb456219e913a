#pragma once
// Errors of the EMF parser.

#include "base/errors.h"

namespace orvix::emf {

// The bytes are not an enhanced metafile: bad header record, signature or sizes.
class EEmfFormatError : public EOrvixError {
 public:
  using EOrvixError::EOrvixError;
};

}  // namespace orvix::emf
