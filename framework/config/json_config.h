#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"
#include "engine/json_text.h"
#include "engine/log.h"
#include "framework/config/config_base.h"

namespace hb {

// A table whose source text is a JSON array of records (any HB_RECORD type). Text that is not
// an array leaves the table empty and Initial, with a warning; an element that is not an
// object is skipped with a warning, so one bad row does not lose the others.
template <class TDataRecord>
class JsonConfig : public ConfigBase<TDataRecord> {
public:
    std::vector<TDataRecord> LoadDataFromText(std::string_view text) override {
        std::vector<TDataRecord> rows;
        OrderedJson json;
        JsonTextError error;
        if (!ParseJsonText(text, json, error)) {
            Log::Warning("config table: " + Describe(error));
            return rows;
        }
        if (!json.is_array()) {
            Log::Warning("config table: the text is not a JSON array");
            return rows;
        }
        for (size_t i = 0; i < json.size(); ++i) {
            TDataRecord row{};
            if (FromJson(json[i], row)) {
                rows.push_back(std::move(row));
            } else {
                Log::Warning("config table: row " + std::to_string(i) + " is not an object");
            }
        }
        loadedArray_ = true;
        return rows;
    }

    void SetDataFromText(std::string_view text) override {
        loadedArray_ = false;
        this->records = LoadDataFromText(text);
        if (loadedArray_) this->cofStatus.status = Status::Loaded;
    }

private:
    bool loadedArray_ = false;
};

}  // namespace hb
