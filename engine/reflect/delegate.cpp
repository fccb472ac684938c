#include "engine/reflect/delegate.h"

namespace engine {

DelegateKey DelegateKey::Unique() {
  static uintptr_t next = 1;
  DelegateKey k;
  uintptr_t id = next++;
  std::memcpy(k.method.data(), &id, sizeof(id));
  k.target = &next;  // no real target lives at this address's identity space
  return k;
}

DelegateKey DelegateKey::Tagged(const void* target, uintptr_t tag) {
  DelegateKey k;
  k.target = target;
  std::memcpy(k.method.data() + sizeof(uintptr_t), &tag, sizeof(tag));
  k.method[0] = 0xA5;  // differs from any member-function key with a zero first word
  return k;
}

}  // namespace engine
