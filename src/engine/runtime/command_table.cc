// Command table: registration, lookup and removal by group.
#include <algorithm>
#include <stdexcept>

#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"

namespace zelvart::engine {

// Keeps the registered commands in one list in registration order, with names unique across all
// groups. Lookups scan that list; removal takes a whole group out of it and then hands the removed
// commands to the application, which ends running ones and sends their release step. The reference
// returned here stays good as the list grows, because the list holds pointers to the commands.
EngineCommand& EngineCommandTable::Add(std::string_view name, std::string_view group, int, int) {
  if (name.empty()) throw std::invalid_argument("command name is empty");
  if (group.empty()) throw std::invalid_argument("command group is empty");
  if (Find(name) != nullptr) {
    throw std::invalid_argument("command \"" + std::string(name) + "\" is already registered");
  }
  commands_.push_back(std::make_shared<EngineCommand>(std::string(name), std::string(group)));
  return *commands_.back();
}

int EngineCommandTable::Remove(std::string_view group, std::string_view) {
  // These shared pointers keep the commands alive through the release handlers, after the table
  // has dropped them.
  std::vector<std::shared_ptr<EngineCommand>> removed;
  for (const auto& c : commands_) {
    if (c->Group() == group) removed.push_back(c);
  }
  if (removed.empty()) return 0;
  std::erase_if(commands_, [&](const auto& c) { return c->Group() == group; });
  // Must come before ReleaseCommands, which finds the running frames to end by this flag.
  for (const auto& c : removed) c->registered_ = false;
  app_.ReleaseCommands(removed);
  return static_cast<int>(removed.size());
}

EngineCommand* EngineCommandTable::Find(std::string_view name) const {
  return FindShared(name).get();
}

std::shared_ptr<EngineCommand> EngineCommandTable::FindShared(std::string_view name) const {
  for (const auto& c : commands_) {
    if (c->Name() == name) return c;
  }
  return nullptr;
}

std::vector<std::string> EngineCommandTable::Names(std::string_view group) const {
  std::vector<std::string> names;
  for (const auto& c : commands_) {
    if (group.empty() || c->Group() == group) names.push_back(c->Name());
  }
  return names;
}

std::vector<std::string> EngineCommandTable::Groups() const {
  std::vector<std::string> groups;
  for (const auto& c : commands_) {
    // Keeps the order of first appearance: commands of groups A, B, A give A, B.
    if (std::find(groups.begin(), groups.end(), c->Group()) == groups.end()) {
      groups.push_back(c->Group());
    }
  }
  return groups;
}

}  // namespace zelvart::engine
