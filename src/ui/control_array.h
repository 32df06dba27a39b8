// A control array: controls sharing one name, told apart by Index; handlers receive the index.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvart::ui {

template <class T>
class ControlArray {
 public:
  using IndexHandler = std::function<void(int index)>;

  ControlArray() = default;
  explicit ControlArray(std::vector<T*> items) : items_(std::move(items)) {}

  // The element with Index `index`; throws std::out_of_range for an index not in the array.
  T& operator[](int index) const {
    for (T* c : items_) {
      if (c->Index() == index) return *c;
    }
    throw std::out_of_range("control array has no element " + std::to_string(index));
  }
  T* Find(int index) const {
    for (T* c : items_) {
      if (c->Index() == index) return c;
    }
    return nullptr;
  }
  int Count() const { return static_cast<int>(items_.size()); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void OnClick(IndexHandler h) const {
    for (T* c : items_) c->OnClick([h, i = c->Index()] { h(i); });
  }
  void OnDblClick(IndexHandler h) const {
    for (T* c : items_) c->OnDblClick([h, i = c->Index()] { h(i); });
  }
  void OnMouseMove(IndexHandler h) const {
    for (T* c : items_) c->OnMouseMove([h, i = c->Index()] { h(i); });
  }

 private:
  std::vector<T*> items_;
};

}  // namespace zelvart::ui
