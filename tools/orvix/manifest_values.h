#pragma once
// Reading typed values out of the manifest's JSON, with errors that say
// where in the manifest the wrong value sits ("layers[2].style.fill").

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "emf/emf_writer.h"

namespace orvix::tool::manifest {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& detail);
// Fails on keys outside `allowed`, and when `object` is not an object.
void CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> allowed);
const json* Find(const json& object, const char* key);
std::string Where(const std::string& at, const char* key);

std::string String(const json& object, const std::string& at, const char* key, const std::string& fallback);
double Number(const json& object, const std::string& at, const char* key, double fallback);
int64_t Integer(const json& object, const std::string& at, const char* key, int64_t fallback, int64_t min, int64_t max);
bool Boolean(const json& object, const std::string& at, const char* key, bool fallback);
// A size in pixels, 0..1000.
double Size(const json& object, const std::string& at, const char* key, double fallback);
// "#RRGGBB" or "none" (nullopt); system colours are refused.
std::optional<emf::TEmfColor> StyleColor(const json& object, const std::string& at, const char* key,
                                         std::optional<emf::TEmfColor> fallback);
// One of `names` (its index), or `fallback` when the key is absent.
int Choice(const json& object, const std::string& at, const char* key, std::initializer_list<const char*> names,
           int fallback);

}  // namespace orvix::tool::manifest
