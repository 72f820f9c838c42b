#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

enum class Status { Initial = 0, Loaded = 1 };

struct ConfigStatus {
    Status status = Status::Initial;
};

// A configuration table of any record type, as the manager holds it.
class ConfigAsset {
public:
    virtual ~ConfigAsset() = default;
    // Fills the table from its source text; a concrete table marks itself Loaded on success.
    virtual void SetDataFromText(std::string_view text) = 0;

    ConfigStatus cofStatus;
};

// A typed table: the records in order, named secondary indexes, and position lookup.
template <class TDataRecord>
class ConfigBase : public ConfigAsset {
public:
    // A secondary index from a key to a record; the table's own code fills it.
    template <class TIndex>
    using IndexField = std::map<TIndex, std::any>;

    std::vector<TDataRecord> records;
    std::map<std::string, std::any> indices;

    // The record at `key`, or null when there is none.
    const TDataRecord* operator[](int key) const {
        return InRange(key) ? &records[static_cast<size_t>(key)] : nullptr;
    }
    // Replaces the record at `key`; outside the table it does nothing and returns false.
    bool Set(int key, TDataRecord record) {
        if (!InRange(key)) return false;
        records[static_cast<size_t>(key)] = std::move(record);
        return true;
    }
    int Count() const { return static_cast<int>(records.size()); }

    auto begin() const { return records.begin(); }
    auto end() const { return records.end(); }

    virtual std::vector<TDataRecord> LoadDataFromText(std::string_view text) = 0;

private:
    bool InRange(int key) const { return key >= 0 && key < Count(); }
};

}  // namespace hb
