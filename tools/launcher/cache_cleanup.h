#pragma once
// Keeps the cache from growing: copies of other bundle versions, partial
// copies of killed launchers and damaged copies moved aside are removed at
// start, each only when no running viewer holds it (a viewer holds its copy
// with a shared lock on the copy's folder for as long as it runs).

#include <string>

namespace orvix::bundle {

// Removes every unused copy in the cache root except `keep`. Does nothing
// while another launcher holds the cache's lock (it is unpacking, or doing
// the same).
void RemoveUnusedCopies(int rootFd, const std::string& rootPath, const std::string& keep);

// Whether `name` is one the launcher gives a copy: the key in hexadecimal,
// or a hidden folder made beside one.
bool IsCopyName(const std::string& name);

}  // namespace orvix::bundle
