// A small JSON reader for the tests: enough for the state dump's lines.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct Json {
    enum Type { Null, Number, String, Array, Object } type = Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;
    std::vector<std::string> order;  // field names in file order

    const Json& operator[](const std::string& key) const {
        auto it = fields.find(key);
        if (it == fields.end()) throw std::out_of_range("no field " + key);
        return it->second;
    }
    const Json& operator[](size_t i) const { return items.at(i); }
    bool Has(const std::string& key) const { return fields.count(key) != 0; }
    long long Int() const { return static_cast<long long>(number); }
    size_t size() const { return type == Array ? items.size() : fields.size(); }

    // The value written back as compact JSON, fields in file order.
    std::string Dump() const {
        switch (type) {
            case Null:
                return "null";
            case Number: {
                char b[40];
                std::snprintf(b, sizeof b, "%.17g", number);
                return b;
            }
            case String:
                return "\"" + text + "\"";
            case Array: {
                std::string s = "[";
                for (size_t i = 0; i < items.size(); ++i) {
                    if (i) s += ',';
                    s += items[i].Dump();
                }
                return s + "]";
            }
            case Object: {
                std::string s = "{";
                for (size_t i = 0; i < order.size(); ++i) {
                    if (i) s += ',';
                    s += '"';
                    s += order[i];
                    s += "\":";
                    s += fields.at(order[i]).Dump();
                }
                return s + "}";
            }
        }
        return "";
    }

    // Parses "[" + body + "]" (the trace's call list, a JSON array body).
    static Json ParseArrayBody(const std::string& body) {
        std::string text;
        text.reserve(body.size() + 2);
        text.push_back('[');
        text.append(body);
        text.push_back(']');
        return Parse(text);
    }

    static Json Parse(const std::string& s) {
        size_t i = 0;
        Json j = ParseValue(s, i);
        return j;
    }

   private:
    static void Skip(const std::string& s, size_t& i) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    }
    static std::string ParseString(const std::string& s, size_t& i) {
        std::string out;
        ++i;  // opening quote
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\') {
                ++i;
                char c = s[i];
                if (c == 'n')
                    out += '\n';
                else if (c == 'u') {
                    out += static_cast<char>(std::stoi(s.substr(i + 1, 4), nullptr, 16));
                    i += 4;
                } else
                    out += c;
                ++i;
            } else {
                out += s[i++];
            }
        }
        ++i;
        return out;
    }
    static Json ParseValue(const std::string& s, size_t& i) {
        Skip(s, i);
        Json j;
        if (i >= s.size()) throw std::runtime_error("unexpected end of JSON");
        char c = s[i];
        if (c == '{') {
            j.type = Object;
            ++i;
            Skip(s, i);
            if (s[i] == '}') {
                ++i;
                return j;
            }
            for (;;) {
                Skip(s, i);
                std::string key = ParseString(s, i);
                Skip(s, i);
                if (s[i] != ':') throw std::runtime_error("expected : in JSON");
                ++i;
                j.order.push_back(key);
                j.fields[key] = ParseValue(s, i);
                Skip(s, i);
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                if (s[i] == '}') {
                    ++i;
                    return j;
                }
                throw std::runtime_error("bad JSON object");
            }
        }
        if (c == '[') {
            j.type = Array;
            ++i;
            Skip(s, i);
            if (s[i] == ']') {
                ++i;
                return j;
            }
            for (;;) {
                j.items.push_back(ParseValue(s, i));
                Skip(s, i);
                if (s[i] == ',') {
                    ++i;
                    continue;
                }
                if (s[i] == ']') {
                    ++i;
                    return j;
                }
                throw std::runtime_error("bad JSON array");
            }
        }
        if (c == '"') {
            j.type = String;
            j.text = ParseString(s, i);
            return j;
        }
        if (s.compare(i, 4, "null") == 0) {
            i += 4;
            return j;
        }
        size_t used = 0;
        j.type = Number;
        j.number = std::stod(s.substr(i, 40), &used);
        i += used;
        return j;
    }
};
