// SPDX-License-Identifier: GPL-3.0-or-later
// The tests read the state dump and the call trace with nlohmann::json, in
// the order the program wrote the keys, so a value dumped back compares as
// written.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

using Json = nlohmann::ordered_json;

// The reader and the writer of Json text are compiled once, in json.cpp,
// which every test program that includes this links: in each test file they
// would be most of its code, and of its compile time.
using JsonTextInput = nlohmann::detail::iterator_input_adapter<std::string::const_iterator>;
extern template class nlohmann::detail::lexer<Json, JsonTextInput>;
extern template class nlohmann::detail::parser<Json, JsonTextInput>;
extern template class nlohmann::detail::json_sax_dom_parser<Json>;
extern template class nlohmann::detail::json_sax_dom_callback_parser<Json>;
extern template class nlohmann::detail::serializer<Json>;

// Reads a dumped value back into a variable of the game: numbers and flags,
// fixed arrays element by element, and records field by field through the
// same field lists (VisitFields) that write the dump.
template <class T>
void ReadDumped(const Json& in, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = in.get<int>() != 0;  // flags are dumped as 0 or 1
    } else if constexpr (std::is_arithmetic_v<T>) {
        out = in.get<T>();
    } else if constexpr (std::is_array_v<T>) {
        for (size_t i = 0; i < std::extent_v<T>; ++i) ReadDumped(in.at(i), out[i]);
    } else {
        VisitFields(out, [&in](const char* name, auto& field) { ReadDumped(in.at(name), field); });
    }
}

template <class T>
T ReadDumped(const Json& in) {
    T out{};
    ReadDumped(in, out);
    return out;
}
