// SPDX-License-Identifier: GPL-3.0-or-later
// Records whose fields are listed once. A record's list is a macro that takes
// two macros, FIELD(type, name) for one value and ARRAY(type, name, count)
// for a fixed array; the record's declaration and its VisitFields, which
// hands every field with its name to a visitor in declared order, are both
// made from that list. The state dump and the tests' readers use VisitFields,
// so a field added to a list appears in them under its name.
#pragma once

#include <type_traits>

#define OBRANA_DECLARE_FIELD(type, name) type name;
#define OBRANA_DECLARE_ARRAY(type, name, count) type name[count];
#define OBRANA_VISIT_FIELD(type, name) visit(#name, record.name);
#define OBRANA_VISIT_ARRAY(type, name, count) visit(#name, record.name);
#define OBRANA_VISIT_PAIR(type, name) visit(#name, a.name, b.name);
#define OBRANA_VISIT_PAIR_ARRAY(type, name, count) visit(#name, a.name, b.name);

// Declares struct Type with the fields of LIST, VisitFields for it (const or
// not), and VisitFieldPairs, which hands the same field of two records
// together (the tests compare records with it).
#define OBRANA_RECORD(Type, LIST)                                       \
    struct Type {                                                       \
        LIST(OBRANA_DECLARE_FIELD, OBRANA_DECLARE_ARRAY)                \
    };                                                                  \
    template <class Record, class Visit>                                \
    requires std::is_same_v<std::remove_const_t<Record>, Type>          \
    void VisitFields(Record& record, Visit&& visit) {                   \
        LIST(OBRANA_VISIT_FIELD, OBRANA_VISIT_ARRAY)                    \
    }                                                                   \
    template <class Visit>                                              \
    void VisitFieldPairs(const Type& a, const Type& b, Visit&& visit) { \
        LIST(OBRANA_VISIT_PAIR, OBRANA_VISIT_PAIR_ARRAY)                \
    }

// A unit's variables that live as globals: LIST declares them extern in the
// unit's header, defines them in its source file, and Visit<Unit> hands each
// to a visitor with its name.
#define OBRANA_EXTERN_FIELD(type, name) extern type name;
#define OBRANA_EXTERN_ARRAY(type, name, count) extern type name[count];
#define OBRANA_DEFINE_FIELD(type, name) type name;
#define OBRANA_DEFINE_ARRAY(type, name, count) type name[count];
#define OBRANA_VISIT_GLOBAL(type, name) visit(#name, name);
#define OBRANA_VISIT_GLOBAL_ARRAY(type, name, count) visit(#name, name);

#define OBRANA_GLOBALS(VisitName, LIST)                      \
    LIST(OBRANA_EXTERN_FIELD, OBRANA_EXTERN_ARRAY)           \
    template <class Visit>                                   \
    void VisitName(Visit&& visit) {                          \
        LIST(OBRANA_VISIT_GLOBAL, OBRANA_VISIT_GLOBAL_ARRAY) \
    }

#define OBRANA_DEFINE_GLOBALS(LIST) LIST(OBRANA_DEFINE_FIELD, OBRANA_DEFINE_ARRAY)
