// The script object runtime: objects, classes, states and the scheduler.
//
// Every game object is an instance of a script class: a block of words that
// starts with the seven-word header below, followed by the class's own fields.
// The object's first word points to the class's table of virtual operations
// ("slots"); the class descriptor lies in the four words in front of it.
// See docs/script-classes.md for how a class is written.
#pragma once

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "base/types.h"

struct ZS_object;

// A virtual operation, stored untyped and cast to its signature at the call.
using ZS_slot = void (*)();
using ZS_stateFn = void (*)(ZS_object*);
using ZS_lookupFn = i32 (*)(u32 stateId);

// The operations every class has, in this order.
constexpr int ZS_slotMain = 0;
constexpr int ZS_slotInit = 1;
constexpr int ZS_slotDestroy = 2;
constexpr int ZS_slotLookupState = 3;
constexpr int ZS_slotFirstOwn = 4;

constexpr u32 ZS_mainStateId = 0x9F79558F;
constexpr int ZS_runLevelMin = 1;
constexpr int ZS_runLevelMax = 8;
constexpr int ZS_jumpDepthMax = 20;
constexpr ZSword ZS_slotEnd = 0xFFFFFFFF;

// {parent class, count, ids of all ancestors sorted ascending}.
struct ZS_ancestors {
  const ZS_slot* parent;
  u32 count;
  const u32* ids;
};

// The four words in front of every table of slots.
struct ZS_classHead {
  ZSword sizeWords;
  const ZS_ancestors* ancestors;
  ZSword runLevel;
  ZSword classId;
};

struct ZS_object {
  const ZS_slot* vtable;                  // class
  ZS_stateFn state;                       // runs every frame
  alignas(ZSword) f32 timeInState;        // seconds since the last switch
  alignas(ZSword) u32 lastRunMs;          // game time of the last run, 0 = never
  alignas(ZSword) u8 frozen;              // non-zero: not run
  alignas(ZSword) u32 stateId;            // id of the current state
  void* backRefs;                         // vector of reference fields pointing here
};
static_assert(sizeof(ZS_object) == 7 * sizeof(ZSword), "the object header is seven words");

inline const ZS_classHead* ZS_class_head(const ZS_slot* vtable) {
  return reinterpret_cast<const ZS_classHead*>(vtable) - 1;
}
inline const ZS_classHead* ZS_obj_class(const ZS_object* obj) { return ZS_class_head(obj->vtable); }

// The signature a slot is called with; the caller names it.
template <class Sig>
Sig* ZS_slotAs(const ZS_object* obj, int slot) {
  return reinterpret_cast<Sig*>(obj->vtable[slot]);
}

// Slot functions take their own class as first argument; the table stores
// them as operations on ZS_object, so a call through any class of the chain
// has one signature.
template <auto F, class Sig = decltype(F)>
struct ZS_adapt {
  static constexpr Sig call = F;
};
template <auto F, class R, class T, class... A>
  requires std::is_base_of_v<ZS_object, T>
struct ZS_adapt<F, R (*)(T*, A...)> {
  static R call(ZS_object* obj, A... args) { return F(static_cast<T*>(obj), args...); }
};

template <auto F>
ZS_slot ZS_fn() {
  using A = ZS_adapt<F>;
  // An adapter is a function; a slot function that takes no object (a state
  // lookup) is stored as it is.
  if constexpr (std::is_function_v<std::remove_pointer_t<decltype(&A::call)>>) {
    return reinterpret_cast<ZS_slot>(&A::call);
  } else {
    return reinterpret_cast<ZS_slot>(A::call);
  }
}

struct ZS_slotDef {
  int index;
  ZS_slot fn;
};

// Words of a class's own fields that hold object references (ZS_objref,
// also arrays of them) or vector pointers (ZS_vector): a snapshot's loader
// nulls every such word that no fix-up of the snapshot fills, so that a
// damaged or hand-edited snapshot never leaves a stray address in one.
struct ZS_pointerWords {
  u32 first;  // word offset in the object
  u32 count;
};

// The pointer words of a field, named by its member pointer (&bomb::owner).
template <class T, class F>
ZS_pointerWords ZS_pointerField(F T::*member) {
  static_assert(sizeof(F) % sizeof(ZSword) == 0, "a reference or vector field is made of whole words");
  // Objects are plain data; the member's place is read off a zeroed block.
  alignas(T) static const unsigned char storage[sizeof(T)] = {};
  const T* object = reinterpret_cast<const T*>(storage);
  const auto at = reinterpret_cast<const unsigned char*>(&(object->*member)) - storage;
  return {static_cast<u32>(static_cast<size_t>(at) / sizeof(ZSword)), static_cast<u32>(sizeof(F) / sizeof(ZSword))};
}

// A class: descriptor and table of slots in one block, built once. A derived
// class keeps every slot of its parent in its place, replaces those it names
// and appends its own after them. `pointerFields` lists the class's own
// reference and vector fields (ZS_pointerField); the parent's are kept.
class ZS_class {
 public:
  ZS_class(const char* name, size_t objectBytes, int runLevel, const ZS_class* parent,
           std::initializer_list<ZS_slotDef> slots, std::initializer_list<ZS_pointerWords> pointerFields = {});
  ~ZS_class();
  ZS_class(const ZS_class&) = delete;
  ZS_class& operator=(const ZS_class&) = delete;

  const ZS_slot* vtable() const { return reinterpret_cast<const ZS_slot*>(words_.data() + 4); }
  const ZS_classHead& head() const { return *reinterpret_cast<const ZS_classHead*>(words_.data()); }
  u32 id() const { return static_cast<u32>(head().classId); }
  int slotCount() const { return static_cast<int>(words_.size()) - 5; }
  const char* name() const { return name_; }
  // The reference and vector fields of the class and its ancestors.
  const std::vector<ZS_pointerWords>& pointerFields() const { return pointerFields_; }

 private:
  const char* name_;
  std::vector<ZS_pointerWords> pointerFields_;
  std::vector<ZSword> words_;  // head, slots, end marker
  std::vector<u32> ancestorIds_;
  ZS_ancestors ancestors_;
};

// Every class built so far (a class is built on first use), ended by null.
const ZS_class* const* ZS_class_all();

// Object list and lifecycle.
ZS_object* ZS_obj_create(const ZS_class& cls);
ZS_object* ZS_obj_create_vt(const ZS_slot* vtable);
bool ZS_obj_delete(ZS_object* obj);
void ZS_obj_delete_void(ZS_object* obj);
void ZS_obj_delete_all();
ZS_object* ZS_obj_by_index(i32 index);
i32 ZS_obj_count();
bool ZS_obj_isa(const ZS_object* obj, u32 classId);
bool ZS_obj_isa_name(const ZS_object* obj, const char* name);
i32 ZS_obj_level(const ZS_object* obj);
// Position of an object in the list, -1 when it is not there.
i32 ZS_obj_index_of(const ZS_object* obj);
// One watcher is told of every object that is about to be deleted, before
// its destroy runs (the physics step forgets the objects that a contact
// deletes). Returns the previous watcher; null: nobody is told.
using ZS_deleteWatcher = void (*)(ZS_object* obj);
ZS_deleteWatcher ZS_obj_watch_deletes(ZS_deleteWatcher watcher);

// States.
void ZS_state_set(ZS_object* obj, int slot, u32 stateId);
void ZS_state_set_by_id(ZS_object* obj, ZS_lookupFn lookup, u32 stateId);
[[noreturn]] void ZS_state_leave();

// Scheduler.
extern f32 ZS_frame_dt;
void ZS_obj_step(ZS_object* obj, i32 timeMs);
void ZS_run_levels(i32 timeMs, int firstLevel, int lastLevel);

// Fatal errors of compiled code.
void ZS_error_begin();
void ZS_error_text(const char* text);
void ZS_error_str(const void* zsString);  // capacity byte, length byte, characters
void ZS_error_num(i32 value);
[[noreturn]] void ZS_error_raise();
const char* ZS_error_line();

// Jump marks: a state function, a contact handler or a drawn overlay runs
// inside one; ZS_state_leave ends the innermost at once.
namespace zs_detail {
struct StateLeave {};  // thrown by ZS_state_leave, caught only by a mark
void markEnter();
void markExit();
}  // namespace zs_detail

template <class F>
void ZS_jump_mark(F&& body) {
  zs_detail::markEnter();
  try {
    body();
  } catch (const zs_detail::StateLeave&) {
  }
  zs_detail::markExit();
}
int ZS_jump_depth();
