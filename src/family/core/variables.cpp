/*
 * Keeps values in a map sorted by lower-cased name, so each lookup normalizes its argument first.
 * The sort order also lets all names sharing a prefix be read as one run, on which saving and
 * restoring a group rests.
 */
#include "family/core/variables.h"

#include <stdexcept>

namespace hlv {

std::string variables::normalize(std::string_view name) {
  std::string out(name);
  // Only ASCII letters change; other bytes stay as they are.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool variables::has(std::string_view name) const {
  return vars_.contains(normalize(name));
}

void variables::set(std::string_view name, value v) {
  vars_[normalize(name)] = std::move(v);
}

void variables::create(std::string_view name, value v) {
  // An existing value is left untouched.
  vars_.try_emplace(normalize(name), std::move(v));
}

void variables::erase(std::string_view name) {
  vars_.erase(normalize(name));
}

const value& variables::get(std::string_view name) const {
  // Static, so the returned reference outlives the call.
  static const value none;
  auto it = vars_.find(normalize(name));
  return it == vars_.end() ? none : it->second;
}

scalar& variables::cell(std::string_view name, std::size_t row, std::size_t col) {
  auto it = vars_.find(normalize(name));
  if (it == vars_.end()) throw std::out_of_range("no array " + std::string(name));
  auto* arr = std::get_if<array>(&it->second);
  if (!arr) throw std::out_of_range(std::string(name) + " is not an array");
  return arr->at(row, col);
}

std::vector<std::string> variables::names_with_prefix(std::string_view prefix) const {
  std::string p = normalize(prefix);
  std::vector<std::string> out;
  // Starts at the first name not below the prefix and stops at the first that lacks it.
  for (auto it = vars_.lower_bound(p); it != vars_.end() && it->first.starts_with(p); ++it)
    out.push_back(it->first);
  return out;
}

variable_group variables::group(std::string_view prefix) const {
  variable_group out;
  for (const auto& name : names_with_prefix(prefix)) out.emplace_back(name, get(name));
  return out;
}

void variables::restore_group(std::string_view prefix, const variable_group& values) {
  // The names are copies, so erasing does not disturb the loop.
  for (const auto& name : names_with_prefix(prefix)) erase(name);
  for (const auto& [name, v] : values) set(name, v);
}

}  // namespace hlv
