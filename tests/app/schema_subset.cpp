/*
 * Walks a JSON document and its schema side by side and gathers the mismatches as text, so that
 * one run can report several. A single Checker lives for the length of a CheckSchema call. Its
 * Check method handles one value and calls itself for object members, array items and the targets
 * of references, with the path growing on the way down. All these calls add to the same fault
 * list, and an empty list at the end means that no fault was found.
 */
#include "schema_subset.h"

#include <set>

namespace hb::test {
namespace {

// The library counts signed and unsigned whole numbers as integers but not floats, so 3 fits
// "integer" and 3.0 fits only "number". An unknown type name fits nothing, so it ends as a fault
// on the value.
bool HasType(const nlohmann::json& value, const std::string& type) {
    if (type == "object") return value.is_object();
    if (type == "array") return value.is_array();
    if (type == "string") return value.is_string();
    if (type == "boolean") return value.is_boolean();
    if (type == "null") return value.is_null();
    if (type == "integer") return value.is_number_integer();
    if (type == "number") return value.is_number();
    return false;
}

class Checker {
public:
    explicit Checker(const nlohmann::json& root) : root_(root) {}

    // The path is empty at the root and gains "/key" or "/index" at each step down.
    void Check(const nlohmann::json& schema, const nlohmann::json& value, const std::string& path) {
        static const std::set<std::string> kKnown = {"$schema",
                                                     "$id",
                                                     "$defs",
                                                     "$ref",
                                                     "title",
                                                     "description",
                                                     "type",
                                                     "properties",
                                                     "required",
                                                     "items",
                                                     "enum",
                                                     "minimum",
                                                     "additionalProperties",
                                                     "dependentRequired"};
        // This comes before the $ref branch, so the keywords beside a reference are looked at too.
        // The fault carries the document's path, not the schema's.
        for (const auto& [key, unused] : schema.items()) {
            if (!kKnown.contains(key)) Fault(path, "the checker does not know keyword " + key);
        }
        // A reference replaces the whole schema: other keywords next to it are not applied to the
        // value.
        if (schema.contains("$ref")) {
            CheckRef(schema["$ref"].get<std::string>(), value, path);
            return;
        }
        // A value of the wrong type gets this one fault, as the checks below would only add noise
        // about it.
        if (schema.contains("type") && !TypeFits(schema["type"], value)) {
            Fault(path, "is " + std::string(value.type_name()) + ", not " + schema["type"].dump());
            return;
        }
        if (schema.contains("enum") && !EnumFits(schema["enum"], value)) {
            Fault(path, value.dump() + " is not one of " + schema["enum"].dump());
        }
        // The limit itself is allowed: with a minimum of 0, the value 0 passes and -1 is a fault.
        if (schema.contains("minimum") && value.is_number() &&
            value.get<double>() < schema["minimum"].get<double>()) {
            Fault(path, value.dump() + " is below " + schema["minimum"].dump());
        }
        if (value.is_object()) CheckObject(schema, value, path);
        if (value.is_array() && schema.contains("items")) {
            for (size_t k = 0; k < value.size(); ++k) {
                Check(schema["items"], value[k], path + "/" + std::to_string(k));
            }
        }
    }

    std::vector<std::string> faults;

private:
    void CheckObject(const nlohmann::json& schema, const nlohmann::json& value,
                     const std::string& path) {
        if (schema.contains("required")) {
            for (const auto& name : schema["required"]) {
                if (!value.contains(name.get<std::string>())) {
                    Fault(path, "lacks " + name.get<std::string>());
                }
            }
        }
        if (schema.contains("dependentRequired")) {
            // With {"a": ["b"]}, an object that has "a" must also have "b", while one without "a"
            // is left alone.
            for (const auto& [present, needed] : schema["dependentRequired"].items()) {
                if (!value.contains(present)) continue;
                for (const auto& name : needed) {
                    if (!value.contains(name.get<std::string>())) {
                        Fault(path, "has " + present + " but lacks " + name.get<std::string>());
                    }
                }
            }
        }
        // A named empty object lets the reference below bind without a copy, and makes every
        // lookup in it answer no.
        const nlohmann::json none = nlohmann::json::object();
        const nlohmann::json& properties =
            schema.contains("properties") ? schema["properties"] : none;
        // A member's own schema wins. The additional one is used only for names not listed, and
        // with neither the member is accepted unchecked.
        for (const auto& [key, item] : value.items()) {
            if (properties.contains(key)) {
                Check(properties[key], item, path + "/" + key);
            } else if (schema.contains("additionalProperties")) {
                Check(schema["additionalProperties"], item, path + "/" + key);
            }
        }
    }

    void CheckRef(const std::string& ref, const nlohmann::json& value, const std::string& path) {
        const std::string prefix = "#/$defs/";
        // The start is capped because substr throws when it lies past the end. "#/$defs/Item"
        // gives "Item", while "#" gives an empty name and is then refused by the prefix test.
        const std::string name = ref.substr(std::min(ref.size(), prefix.size()));
        // The name must be known to exist before the lookup below, since operator[] on a const
        // object does not allow a missing key.
        if (!ref.starts_with(prefix) || !root_.contains("$defs") ||
            !root_["$defs"].contains(name)) {
            Fault(path, "unresolved $ref " + ref);
            return;
        }
        // The path stays the same, as following a reference does not move within the document.
        Check(root_["$defs"][name], value, path);
    }

    // A list is met by any one of its names, so null fits ["string", "null"].
    static bool TypeFits(const nlohmann::json& type, const nlohmann::json& value) {
        if (type.is_string()) return HasType(value, type.get<std::string>());
        for (const auto& one : type) {
            if (HasType(value, one.get<std::string>())) return true;
        }
        return false;
    }

    // Numbers compare by value, so an option 1 also matches 1.0.
    static bool EnumFits(const nlohmann::json& options, const nlohmann::json& value) {
        for (const auto& option : options) {
            if (option == value) return true;
        }
        return false;
    }

    // The root's empty path is shown as "/", which gives texts like "/: lacks name".
    void Fault(const std::string& path, const std::string& text) {
        faults.push_back((path.empty() ? "/" : path) + ": " + text);
    }

    // Only a reference is held, so the root schema must outlive the checker.
    const nlohmann::json& root_;
};

}  // namespace

// The schema is passed twice: once as the root in which references are resolved, once as the
// schema for the document's top value.
std::vector<std::string> CheckSchema(const nlohmann::json& schema, const nlohmann::json& document) {
    Checker checker(schema);
    checker.Check(schema, document, "");
    return checker.faults;
}

}  // namespace hb::test
