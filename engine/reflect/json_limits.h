#pragma once
// Bounds on JSON that comes from outside (data files, saved games, plain records): how deeply it may
// nest, and how much of a value a message may quote.
//
// The JSON library parses any depth, but its writer and our own readers recurse once per level, so
// text nested deeper than its limit is refused before anything walks it, and the value reader stops
// at kMaxJsonNesting levels whatever it is given.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/reflect/json_codec.h"

namespace engine {

// Arrays and objects inside one another in one value (a saved document, a field's value, a plain
// record), counting the value itself as 1.
inline constexpr size_t kMaxJsonNesting = 256;
// The deepest chain of objects below one another that a data file may build, the objects of the
// templates it places included. Far beyond any real scene, and about half of what the reader (one
// call per level) survives on an 8 MB stack in a debug build under AddressSanitizer.
inline constexpr size_t kMaxHierarchyDepth = 2500;
// A data file as a whole: each object of a chain costs two levels (the "children" array, then the
// object), and the deepest object's fields may nest as any value does.
inline constexpr size_t kMaxDataFileNesting = 2 * kMaxHierarchyDepth + kMaxJsonNesting;

// True when arrays and objects in `text` nest deeper than `limit`. Brackets inside strings do not
// count; text that is not JSON is measured all the same (the parser reports it afterwards).
bool JsonNestsDeeperThan(std::string_view text, size_t limit);

// The message that refuses such a text: "arrays and objects nest deeper than 256 levels".
std::string TooDeepMessage(size_t limit);

// At most about `max` characters of a value for a message: its compact JSON text, cut with "..."
// when longer. Never writes more of the value than it shows.
std::string JsonExcerpt(const Json& value, size_t max = 40);
// The same for plain text: "abc..." after `max` bytes (never inside a UTF-8 character).
std::string TextExcerpt(std::string_view text, size_t max = 40);
// The last `max` bytes or so, after "...", for texts whose end says most (a path to an object).
std::string TextEnding(std::string_view text, size_t max = 160);

}  // namespace engine
