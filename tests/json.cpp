// SPDX-License-Identifier: GPL-3.0-or-later
// The Json text reader and writer that json.h declares compiled elsewhere:
// here, once for the whole test program.
#include "json.h"

template class nlohmann::detail::lexer<Json, JsonTextInput>;
template class nlohmann::detail::parser<Json, JsonTextInput>;
template class nlohmann::detail::json_sax_dom_parser<Json>;
template class nlohmann::detail::json_sax_dom_callback_parser<Json>;
template class nlohmann::detail::serializer<Json>;
