/*
 * Converts the two save records to JSON text and back. Writing builds the tree field by field and
 * leaves out absent optional parts. Reading has two stages: ParseRoot rejects text that is
 * unusable as a whole, then a Reader takes the known keys one at a time, falling back to a default
 * and adding a note where a value cannot be used. Each parse fills a local record and moves it to
 * the caller at the very end, so a failed parse leaves the caller's record as it was.
 */
#include "save/SaveFormat.h"

#include <exception>

#include "save/SaveJson.h"

namespace sky {
namespace {

// ---------------------------------------------------------------- writing

Json PositionJson(const PositionData& p) {
    Json j = Json::object();
    j["x"] = JsonFloat(p.x);
    j["y"] = JsonFloat(p.y);
    j["z"] = JsonFloat(p.z);
    return j;
}

template <class T, class F>
Json ListJson(const std::vector<T>& items, F&& one) {
    // Starting from an explicit array makes an empty list come out as []. A default Json would
    // stay null, which the Reader treats as an absent key, so an empty list would read back as
    // nullopt.
    Json a = Json::array();
    for (const auto& item : items) a.push_back(one(item));
    return a;
}

Json BoolList(const std::vector<bool>& flags) {
    Json a = Json::array();
    // Iterating vector<bool> gives proxy objects, so each flag is copied into a plain bool before
    // it becomes a JSON value.
    for (bool b : flags) a.push_back(b);
    return a;
}

// ---------------------------------------------------------------- reading

const char* TypeText(const Json& v) {
    // Used only for messages. The null result can come from the root or a list entry; a null under
    // a key is already caught by Field.
    if (v.is_number()) return "число";
    if (v.is_boolean()) return "логическое";
    if (v.is_string()) return "строка";
    if (v.is_array()) return "массив";
    if (v.is_object()) return "объект";
    return "null";
}

// Reads known keys tolerantly: a key that is missing, null or of the wrong type
// keeps the value it had (the caller's default) and leaves one note; the rest of the
// record is read as usual. An entry of a list that is not a record is skipped.
class Reader {
public:
    explicit Reader(std::vector<std::string>* notes) : notes_(notes) {}

    // With no list attached the note is dropped and the values are read in the same way.
    void Note(std::string line) {
        if (notes_) notes_->push_back(std::move(line));
    }

    // The value under key; null (with a note) when absent or JSON null.
    const Json* Field(const Json& object, const char* key, const std::string& path) {
        // The pointer returned refers into the parsed tree, so it is good only while the root
        // lives unchanged. Callers pass the root or an entry already checked to be an object.
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            Note("нет ключа \"" + path + key + "\", взято значение по умолчанию");
            return nullptr;
        }
        return &*it;
    }

    void Mistyped(const std::string& where, const Json& v, const char* expected) {
        // A converter reports only success or failure, so this one message has to cover both a
        // wrong type and a number out of range.
        Note("ключ \"" + where + "\": " + TypeText(v) + " вместо " + expected +
             " (или вне диапазона), взято значение по умолчанию");
    }

    template <class T, class Convert>
    void Scalar(const Json& object, const char* key, T& out, const std::string& path, const char* expected,
                Convert convert) {
        // Converts into a temporary, so a failed conversion cannot disturb out, which still holds
        // the caller's default.
        const Json* v = Field(object, key, path);
        if (!v) return;
        T value{};
        if (convert(*v, value)) out = std::move(value);
        else Mistyped(path + key, *v, expected);
    }
    void Int(const Json& o, const char* key, int& out, const std::string& path) {
        Scalar(o, key, out, path, "int", [](const Json& v, int& r) { return AsInt(v, r); });
    }
    void Float(const Json& o, const char* key, float& out, const std::string& path) {
        Scalar(o, key, out, path, "float", [](const Json& v, float& r) { return AsFloat(v, r); });
    }
    void Bool(const Json& o, const char* key, bool& out, const std::string& path) {
        Scalar(o, key, out, path, "bool", [](const Json& v, bool& r) { return AsBool(v, r); });
    }
    void String(const Json& o, const char* key, std::string& out, const std::string& path) {
        Scalar(o, key, out, path, "string", [](const Json& v, std::string& r) { return AsString(v, r); });
    }

    // An optional record: absent or mistyped stays nullopt, and its load step is skipped.
    template <class T, class F>
    void Record(const Json& o, const char* key, std::optional<T>& out, const std::string& path, F&& fill) {
        const Json* v = Field(o, key, path);
        if (!v) return;
        if (!v->is_object()) return Mistyped(path + key, *v, "объект");
        // The record starts from its member defaults, so a sensitivity record that lacks
        // pcSensitivityX still gets 20 for it. An empty object therefore yields a present record
        // full of defaults, unlike a missing key, which leaves nullopt.
        T record{};
        fill(*v, record, path + key + ".");
        out = std::move(record);
    }

    // An optional list of records; entries that are not records are left out.
    template <class T, class F>
    void List(const Json& o, const char* key, std::optional<std::vector<T>>& out, const std::string& path, F&& fill) {
        const Json* v = Field(o, key, path);
        if (!v) return;
        if (!v->is_array()) return Mistyped(path + key, *v, "массив");
        std::vector<T> items;
        items.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            // The index is the place in the file, not in the result. If entry 1 is skipped, entry
            // 2 lands at index 1 of items, yet its notes still say "pets[2].name", which is where
            // to look in the file.
            std::string at = path + key + "[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                Mistyped(at, e, "объект");
                continue;
            }
            T item{};
            fill(e, item, at + ".");
            items.push_back(std::move(item));
        }
        // Assigned even when no entry survived, so an empty array gives an empty list rather than
        // nullopt, and the load can tell the two apart.
        out = std::move(items);
    }

    // Flags keep their places (an entry stands for one model or location), so a bad
    // one reads as false; names have no place, so a bad one is left out.
    void BoolList(const Json& o, const char* key, std::optional<std::vector<bool>>& out, const std::string& path) {
        const Json* v = Field(o, key, path);
        if (!v) return;
        if (!v->is_array()) return Mistyped(path + key, *v, "массив");
        std::vector<bool> flags;
        for (size_t i = 0; i < v->size(); ++i) {
            bool b = false;
            if (!AsBool((*v)[i], b)) Mistyped(path + key + "[" + std::to_string(i) + "]", (*v)[i], "bool");
            // Pushed for bad entries too, so the length matches the file. Entry i stands for model
            // i + 1; dropping entry 1 of three would hand the flag of model 3 to model 2.
            flags.push_back(b);
        }
        out = std::move(flags);
    }
    // The target is a plain vector, not an optional: a missing or mistyped key leaves the list it
    // already had, which for a fresh OutfitCategory is empty.
    void StringList(const Json& o, const char* key, std::vector<std::string>& out, const std::string& path) {
        const Json* v = Field(o, key, path);
        if (!v) return;
        if (!v->is_array()) return Mistyped(path + key, *v, "массив");
        std::vector<std::string> names;
        for (size_t i = 0; i < v->size(); ++i) {
            std::string name;
            if (AsString((*v)[i], name)) names.push_back(std::move(name));
            else Mistyped(path + key + "[" + std::to_string(i) + "]", (*v)[i], "string");
        }
        out = std::move(names);
    }

private:
    std::vector<std::string>* notes_;
};

// Each axis falls back on its own: an object with x 1 and z 3 but no y gives (1, 0, 3) and one
// note, and the position still counts as present.
void ReadPosition(Reader& r, const Json& j, PositionData& p, const std::string& path) {
    r.Float(j, "x", p.x, path);
    r.Float(j, "y", p.y, path);
    r.Float(j, "z", p.z, path);
}

// The parser quotes the bytes around a fault; a binary file must not put raw bytes in the log.
std::string Printable(const std::string& s) {
    // Walks the string one UTF-8 sequence at a time, copying well-formed ones whole, so Cyrillic
    // text survives, and putting a question mark in place of each byte that does not fit.
    std::string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length: 0xD0 shifted right by 5 is 6,
        // so two bytes. A stray continuation byte such as 0x80 matches no pattern and gets 0,
        // which marks it invalid.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length test must precede the loop below, which reads up to len - 1 bytes ahead.
        // Single bytes under 0x20 and 0x7F are refused too, so a line break inside the message
        // cannot split a log line.
        bool valid = len > 0 && i + len <= s.size() && (len > 1 || (c >= 0x20 && c != 0x7F));
        // Continuation bytes have the form 10xxxxxx, so their top two bits equal 2; the loop stops
        // at the first that differs.
        for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        if (valid) out.append(s, i, len);
        else out += '?';
        // After a bad lead byte only that byte is skipped, so the text behind it is not lost: 0xD0
        // followed by "A" becomes "?A".
        i += valid ? len : 1;
    }
    return out;
}

// Returns true only with an object in root; each rejection below leaves its reason in error. Empty
// text is tested ahead of the parser to give it a message of its own.
bool ParseRoot(std::string_view text, Json& root, std::string& error) {
    if (text.empty()) {
        error = "файл пуст";
        return false;
    }
    if (!TryParse(text, root, error)) {
        error = Printable(error);
        return false;
    }
    // A bare number or an array is valid JSON and gets past the parser, but the key lookups that
    // follow need an object.
    if (!root.is_object()) {
        error = std::string("корень — ") + TypeText(root) + " вместо объекта";
        return false;
    }
    return true;
}

}  // namespace

// The assignments run in the order of the fields in the record, which is the key order of the
// file. An optional part that is nullopt gets no key at all, and ParseSave turns the missing key
// back into nullopt, so absence survives a round trip.
Json SaveToJson(const SaveDataWrapper& s) {
    Json j = Json::object();
    j["playerName"] = s.playerName;
    j["wins"] = s.wins;
    j["maxJumpCount"] = s.maxJumpCount;
    j["maxJumpHeight"] = JsonFloat(s.maxJumpHeight);
    j["autoMaxJumpHeightIncrement"] = s.autoMaxJumpHeightIncrement;
    j["rebirthCount"] = s.rebirthCount;
    j["winsForRebirth"] = s.winsForRebirth;
    j["winsIncrementStep"] = s.winsIncrementStep;
    j["rebirthBonus"] = JsonFloat(s.rebirthBonus);
    j["rebirthBonusIncrement"] = JsonFloat(s.rebirthBonusIncrement);
    if (s.lastPosition) j["lastPosition"] = PositionJson(*s.lastPosition);
    if (s.pets)
        j["pets"] = ListJson(*s.pets, [](const PetSaveData& p) {
            Json e = Json::object();
            e["name"] = p.name;
            e["bought"] = p.bought;
            e["equipped"] = p.equipped;
            return e;
        });
    // The inner braces form a key and value pair, which nlohmann's initializer list rule turns
    // into an object with one key, not an array.
    if (s.petShopData) j["petShopData"] = Json{{"freePetsReceived", s.petShopData->freePetsReceived}};
    if (s.playerOutfit)
        j["playerOutfit"] = ListJson(*s.playerOutfit, [](const OutfitCategory& c) {
            Json e = Json::object();
            e["categoryName"] = c.categoryName;
            e["activeItems"] = c.activeItems;
            return e;
        });
    // Shared by both bonus lists, as their entries have the same shape; only the key above them
    // tells jump from height.
    auto bonus = [](const BonusData& b) {
        Json e = Json::object();
        e["bonusName"] = b.bonusName;
        e["isCollected"] = b.isCollected;
        return e;
    };
    if (s.jumpBonuses) j["jumpBonuses"] = ListJson(*s.jumpBonuses, bonus);
    if (s.heightBonuses) j["heightBonuses"] = ListJson(*s.heightBonuses, bonus);
    if (s.tutorialData) j["tutorialData"] = Json{{"currentTutorialIndex", s.tutorialData->currentTutorialIndex}};
    if (s.audioSettings) {
        Json a = Json::object();
        a["musicVolume"] = JsonFloat(s.audioSettings->musicVolume);
        a["sfxVolume"] = JsonFloat(s.audioSettings->sfxVolume);
        j["audioSettings"] = std::move(a);
    }
    if (s.sensitivitySettings) {
        Json a = Json::object();
        a["pcSensitivityX"] = JsonFloat(s.sensitivitySettings->pcSensitivityX);
        a["pcSensitivityY"] = JsonFloat(s.sensitivitySettings->pcSensitivityY);
        a["mobileSensitivityX"] = JsonFloat(s.sensitivitySettings->mobileSensitivityX);
        a["mobileSensitivityY"] = JsonFloat(s.sensitivitySettings->mobileSensitivityY);
        j["sensitivitySettings"] = std::move(a);
    }
    if (s.portals)
        j["portals"] = ListJson(*s.portals, [](const PortalData& p) {
            Json e = Json::object();
            e["portalName"] = p.portalName;
            e["isOpen"] = p.isOpen;
            e["hasBeenUsed"] = p.hasBeenUsed;
            return e;
        });
    return j;
}

// Also feeds the automation dump, so a change of keys here shows up there as well as in the
// checkpoint file. An empty saveCubeName is still written, which spares the next read a
// missing-key note.
Json CheckpointToJson(const SimpleCheckpointData& c) {
    Json j = Json::object();
    if (c.playerPosition) j["playerPosition"] = PositionJson(*c.playerPosition);
    j["saveCubeName"] = c.saveCubeName;
    j["selectedCharacterModel"] = c.selectedCharacterModel;
    if (c.unlockedCharacterModels) j["unlockedCharacterModels"] = BoolList(*c.unlockedCharacterModels);
    if (c.unlockedMaps) j["unlockedMaps"] = BoolList(*c.unlockedMaps);
    j["currentActiveMapIndex"] = c.currentActiveMapIndex;
    return j;
}

std::string SerializeSave(const SaveDataWrapper& record) { return DumpCompact(SaveToJson(record)); }
std::string SerializeCheckpoint(const SimpleCheckpointData& record) { return DumpCompact(CheckpointToJson(record)); }

// The record passed in supplies the defaults as well as receiving the result. If it holds wins 7
// and the file has no wins, the result keeps 7 and a note is added. Optional parts do not carry
// over: without a pets key the result has nullopt, even if the record passed in had pets. A true
// return can therefore come with notes.
bool ParseSave(std::string_view text, SaveDataWrapper& out, std::string& error, std::vector<std::string>* notes) {
    try {
        Json root;
        if (!ParseRoot(text, root, error)) return false;
        Reader r(notes);
        SaveDataWrapper s;
        // Only the plain fields are copied, since s must start with its optional parts empty. A
        // new plain field needs a line here too, or a missing key would give the struct's own
        // default instead of the caller's.
        s.playerName = out.playerName;
        s.wins = out.wins;
        s.maxJumpCount = out.maxJumpCount;
        s.maxJumpHeight = out.maxJumpHeight;
        s.autoMaxJumpHeightIncrement = out.autoMaxJumpHeightIncrement;
        s.rebirthCount = out.rebirthCount;
        s.winsForRebirth = out.winsForRebirth;
        s.winsIncrementStep = out.winsIncrementStep;
        s.rebirthBonus = out.rebirthBonus;
        s.rebirthBonusIncrement = out.rebirthBonusIncrement;
        // The empty path marks a top-level key, so notes name it without a prefix.
        r.String(root, "playerName", s.playerName, "");
        r.Int(root, "wins", s.wins, "");
        r.Int(root, "maxJumpCount", s.maxJumpCount, "");
        r.Float(root, "maxJumpHeight", s.maxJumpHeight, "");
        r.Int(root, "autoMaxJumpHeightIncrement", s.autoMaxJumpHeightIncrement, "");
        r.Int(root, "rebirthCount", s.rebirthCount, "");
        r.Int(root, "winsForRebirth", s.winsForRebirth, "");
        r.Int(root, "winsIncrementStep", s.winsIncrementStep, "");
        r.Float(root, "rebirthBonus", s.rebirthBonus, "");
        r.Float(root, "rebirthBonusIncrement", s.rebirthBonusIncrement, "");
        // The path handed to the lambda already ends in a dot, so the fields inside are noted as
        // "lastPosition.x".
        r.Record(root, "lastPosition", s.lastPosition, "",
                 [&](const Json& j, PositionData& p, const std::string& at) { ReadPosition(r, j, p, at); });
        r.List(root, "pets", s.pets, "", [&](const Json& j, PetSaveData& p, const std::string& at) {
            r.String(j, "name", p.name, at);
            r.Bool(j, "bought", p.bought, at);
            r.Bool(j, "equipped", p.equipped, at);
        });
        r.Record(root, "petShopData", s.petShopData, "", [&](const Json& j, PetShopData& p, const std::string& at) {
            r.Int(j, "freePetsReceived", p.freePetsReceived, at);
        });
        r.List(root, "playerOutfit", s.playerOutfit, "", [&](const Json& j, OutfitCategory& c, const std::string& at) {
            r.String(j, "categoryName", c.categoryName, at);
            r.StringList(j, "activeItems", c.activeItems, at);
        });
        auto bonus = [&](const Json& j, BonusData& b, const std::string& at) {
            r.String(j, "bonusName", b.bonusName, at);
            r.Bool(j, "isCollected", b.isCollected, at);
        };
        r.List(root, "jumpBonuses", s.jumpBonuses, "", bonus);
        r.List(root, "heightBonuses", s.heightBonuses, "", bonus);
        r.Record(root, "tutorialData", s.tutorialData, "", [&](const Json& j, TutorialData& t, const std::string& at) {
            r.Int(j, "currentTutorialIndex", t.currentTutorialIndex, at);
        });
        r.Record(root, "audioSettings", s.audioSettings, "",
                 [&](const Json& j, AudioSaveData& a, const std::string& at) {
                     r.Float(j, "musicVolume", a.musicVolume, at);
                     r.Float(j, "sfxVolume", a.sfxVolume, at);
                 });
        r.Record(root, "sensitivitySettings", s.sensitivitySettings, "",
                 [&](const Json& j, SensitivityData& d, const std::string& at) {
                     r.Float(j, "pcSensitivityX", d.pcSensitivityX, at);
                     r.Float(j, "pcSensitivityY", d.pcSensitivityY, at);
                     r.Float(j, "mobileSensitivityX", d.mobileSensitivityX, at);
                     r.Float(j, "mobileSensitivityY", d.mobileSensitivityY, at);
                 });
        r.List(root, "portals", s.portals, "", [&](const Json& j, PortalData& p, const std::string& at) {
            r.String(j, "portalName", p.portalName, at);
            r.Bool(j, "isOpen", p.isOpen, at);
            r.Bool(j, "hasBeenUsed", p.hasBeenUsed, at);
        });
        // The single write to the caller's record, reached once the whole tree has been read.
        out = std::move(s);
        return true;
    } catch (const std::exception& e) {
        // An exception thrown while parsing or filling the record becomes an ordinary failure with
        // its text in error.
        error = e.what();
        return false;
    }
}

// Follows the same contract as ParseSave: plain fields fall back to the values passed in, optional
// ones to nullopt. With a default record, as the dump passes, a missing currentActiveMapIndex
// comes back as -1, meaning not set.
bool ParseCheckpoint(std::string_view text, SimpleCheckpointData& out, std::string& error,
                     std::vector<std::string>* notes) {
    try {
        Json root;
        if (!ParseRoot(text, root, error)) return false;
        Reader r(notes);
        SimpleCheckpointData c;
        c.saveCubeName = out.saveCubeName;
        c.selectedCharacterModel = out.selectedCharacterModel;
        c.currentActiveMapIndex = out.currentActiveMapIndex;
        r.Record(root, "playerPosition", c.playerPosition, "",
                 [&](const Json& j, PositionData& p, const std::string& at) { ReadPosition(r, j, p, at); });
        r.String(root, "saveCubeName", c.saveCubeName, "");
        r.Int(root, "selectedCharacterModel", c.selectedCharacterModel, "");
        // An absent list stays nullopt, which differs from a list of false flags: the first says
        // nothing about the models, the second says they are locked.
        r.BoolList(root, "unlockedCharacterModels", c.unlockedCharacterModels, "");
        r.BoolList(root, "unlockedMaps", c.unlockedMaps, "");
        r.Int(root, "currentActiveMapIndex", c.currentActiveMapIndex, "");
        out = std::move(c);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace sky
