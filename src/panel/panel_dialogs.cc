// The registry of dialogs the panel opens by name.
#include "panel/panel_dialogs.h"

#include <map>
#include <vector>

namespace zelvart {
namespace {

std::map<std::string, PanelDialogOpener, std::less<>>& Openers() {
  static std::map<std::string, PanelDialogOpener, std::less<>> openers;
  return openers;
}

std::map<std::string, DrawingFollower, std::less<>>& Followers() {
  static std::map<std::string, DrawingFollower, std::less<>> followers;
  return followers;
}

}  // namespace

void SetPanelDialogOpener(const std::string& name, PanelDialogOpener opener) {
  if (opener) {
    Openers()[name] = std::move(opener);
  } else {
    Openers().erase(name);
  }
}

bool OpenPanelDialog(std::string_view name) {
  auto it = Openers().find(name);
  if (it == Openers().end()) return false;
  PanelDialogOpener opener = it->second;  // the opener may reconnect itself
  opener();
  return true;
}

void ClearPanelDialogOpeners() { Openers().clear(); }

void SetDrawingFollower(const std::string& name, DrawingFollower follower) {
  if (follower) {
    Followers()[name] = std::move(follower);
  } else {
    Followers().erase(name);
  }
}

void FollowShownDrawing() {
  // A follower may close a form, whose handlers may connect or disconnect followers.
  std::vector<DrawingFollower> followers;
  for (const auto& [name, follower] : Followers()) followers.push_back(follower);
  for (const DrawingFollower& follow : followers) follow();
}

void ClearDrawingFollowers() { Followers().clear(); }

}  // namespace zelvart
