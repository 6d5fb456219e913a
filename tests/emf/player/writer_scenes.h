#pragma once
// Pictures made with the EMF writer the way `orvix pack` draws layers, kept
// as golden images rendered by the reference renderer.

#include <cstdint>
#include <string>
#include <vector>

namespace orvix::test {

// A named picture made by the writer.
struct WriterScene {
  std::string name;
  std::vector<std::uint8_t> emf;
  bool hasText = false;  // text is compared with a looser budget: fonts differ
};

std::vector<WriterScene> WriterScenes();

}  // namespace orvix::test
