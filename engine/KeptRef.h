// A weak reference that lives in a struct kept with the running engine
// (Engine::Keep), read and written under a static name. A part declares
//   static inline engine::KeptRef<&FolderRun::part> Instance;
// and code written against a static `Ref<T> Instance` keeps working, while
// each engine (each game in the process) holds its own. `Run` provides
// `static Run& Current()`: the run of the engine now running. KeptValue does
// the same for a plain value (a count, a time, a flag).
#pragma once
#include <cstddef>

#include "engine/Object.h"

namespace engine {

template <auto Field>
struct KeptRef;

template <class Run, class T, Ref<T> Run::*Field>
struct KeptRef<Field> {
  static Ref<T>& Slot() { return Run::Current().*Field; }
  T* get() const { return Slot().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  operator Ref<T>() const { return Slot(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { Slot().reset(); }
  KeptRef& operator=(T* p) {
    Slot() = Ref<T>(p);
    return *this;
  }
  KeptRef& operator=(std::nullptr_t) {
    Slot().reset();
    return *this;
  }
  KeptRef& operator=(const Ref<T>& r) {
    Slot() = r;
    return *this;
  }
  KeptRef& operator=(const KeptRef&) { return *this; }  // the same slot
};

template <auto Field>
struct KeptValue;

template <class Run, class T, T Run::*Field>
struct KeptValue<Field> {
  static T& Slot() { return Run::Current().*Field; }
  operator T() const { return Slot(); }
  KeptValue& operator=(T v) {
    Slot() = v;
    return *this;
  }
  KeptValue& operator=(const KeptValue&) { return *this; }  // the same slot
  KeptValue& operator++() {
    ++Slot();
    return *this;
  }
  KeptValue& operator+=(T v) {
    Slot() += v;
    return *this;
  }
};

}  // namespace engine
