/*
 * TRegistry works as a cursor over the process-wide RegistryStore and keeps only a root key, an
 * open flag, a read-only flag and the open key's path. Each call turns its key argument into a
 * RegPath, whose first element is the root's name and whose rest are key names, then asks the
 * store. CloseKey, which a successful open and a root change go through, flushes the store unless
 * RegistryStore::InBatch reports a batch.
 */
#include "platform/rtl/Registry.h"

#include "platform/rtl/Consts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>

#include <cstring>

namespace rtl {

namespace {

const char* RootName(HKEY root)
{
    // A root not listed falls through to "HKEY_CURRENT_USER", the same name the default root gets.
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    case HKEY_CURRENT_USER:
        break;
    }
    return "HKEY_CURRENT_USER";
}

std::vector<std::string> SplitKey(const std::string& key)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty names are dropped, so leading, trailing and doubled backslashes vanish: "\A\\B\"
    // splits into "A" and "B".
    while (start <= key.size()) {
        const size_t sep = key.find('\\', start);
        const size_t end = sep == std::string::npos ? key.size() : sep;
        if (end > start)
            parts.push_back(key.substr(start, end - start));
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    return parts;
}

std::string JoinKey(const RegPath& path)
{
    std::string out;
    // Starting at 1 leaves out the root name: {HKEY_CURRENT_USER, Software, X} gives "Software\X",
    // the form currentPath_ holds.
    for (size_t i = 1; i < path.size(); ++i) {
        if (i > 1)
            out += '\\';
        out += path[i];
    }
    return out;
}

} // namespace

TRegistry::~TRegistry()
{
    // Clears state like CloseKey but flushes through FlushQuietly, because an exception leaving a
    // destructor would terminate the process.
    open_ = false;
    readOnly_ = false;
    currentPath_.clear();
    if (!RegistryStore::InBatch())
        RegistryStore::Instance().FlushQuietly();
}

void TRegistry::SetRootKey(HKEY root)
{
    // Setting the same root keeps the open key; a different root closes and flushes it first.
    if (root != rootKey_) {
        CloseKey();
        rootKey_ = root;
    }
}

RegPath TRegistry::Resolve(const std::string& key) const
{
    RegPath path;
    // With "Software" open, "Maker" resolves to root\Software\Maker but "\Maker" to root\Maker. An
    // empty key resolves to the open key itself.
    if (!key.empty() && key[0] == '\\') {
        path.push_back(RootName(rootKey_));
    } else {
        path = BasePath();
    }
    for (std::string& part : SplitKey(key))
        path.push_back(std::move(part));
    return path;
}

RegPath TRegistry::BasePath() const
{
    RegPath path { RootName(rootKey_) };
    // With no key open, the base is the root alone, and value calls act on it.
    if (open_)
        for (std::string& part : SplitKey(currentPath_))
            path.push_back(std::move(part));
    return path;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    const RegPath path = Resolve(key);
    RegistryStore& store = RegistryStore::Instance();
    bool ok = store.KeyExists(path);
    // A store that fails to create the key counts as the key not being there, and its error is not
    // raised.
    if (!ok && canCreate) {
        try {
            ok = store.CreateKey(path);
        } catch (const ERegistryException&) {
            ok = false; // the store could not be written: the key is not there
        }
    }
    // The previous key is closed only once the new one is known to exist, so a failed open leaves
    // it open.
    if (!ok)
        return false;
    CloseKey();
    open_ = true;
    readOnly_ = false;
    // The stored path comes from the resolved one, so a relative key becomes a full path below the
    // root.
    currentPath_ = JoinKey(path);
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key)
{
    const RegPath path = Resolve(key);
    if (!RegistryStore::Instance().KeyExists(path))
        return false;
    CloseKey();
    open_ = true;
    readOnly_ = true;
    currentPath_ = JoinKey(path);
    return true;
}

void TRegistry::CloseKey()
{
    open_ = false;
    // State is cleared before flushing, so a Flush that raises still leaves no key open.
    readOnly_ = false;
    currentPath_.clear();
    // What was written is on disk once the key is closed, unless a batch writes it later.
    if (!RegistryStore::InBatch())
        RegistryStore::Instance().Flush();
}

bool TRegistry::CreateKey(const std::string& key)
{
    const RegPath path = Resolve(key);
    bool ok = false;
    try {
        // A path of the root alone, as from "\", cannot be created and raises just like a store
        // failure. The open key is left as it was, and the method answers true whenever it
        // returns.
        ok = path.size() > 1 && RegistryStore::Instance().CreateKey(path);
    } catch (const ERegistryException&) {
        ok = false;
    }
    if (!ok)
        throw ERegistryException(Format(msg::RegCreateFailed, { key }));
    return true;
}

bool TRegistry::KeyExists(const std::string& key)
{
    return RegistryStore::Instance().KeyExists(Resolve(key));
}

bool TRegistry::DeleteKey(const std::string& key)
{
    // A read-only object deletes no key anywhere, not only below its open key.
    if (readOnly_)
        return false;
    const RegPath path = Resolve(key);
    const bool deleted = RegistryStore::Instance().DeleteKey(path);
    // A key deleted from under this object leaves it with none open.
    if (deleted && open_) {
        const RegPath current = BasePath();
        // Closes when the deleted path is a case-insensitive prefix of the open key: deleting
        // \Software\A while Software\A\B is open closes it. The size check keeps std::equal within
        // current.
        if (current.size() >= path.size()
            && std::equal(path.begin(), path.end(), current.begin(),
                [](const std::string& a, const std::string& b) { return AnsiSameText(a, b); }))
            CloseKey();
    }
    return deleted;
}

bool TRegistry::ValueExists(const std::string& name)
{
    return RegistryStore::Instance().GetValue(BasePath(), name).has_value();
}

bool TRegistry::DeleteValue(const std::string& name)
{
    return !readOnly_ && RegistryStore::Instance().DeleteValue(BasePath(), name);
}

void TRegistry::GetKeyNames(TStrings& strings)
{
    // The ScopeExit ends the update even if the store throws; clearing first leaves only this
    // key's names.
    strings.BeginUpdate();
    rtl::ScopeExit endUpdate([&] { strings.EndUpdate(); });
    strings.Clear();
    for (const std::string& n : RegistryStore::Instance().KeyNames(BasePath()))
        strings.Add(n);
}

void TRegistry::GetValueNames(TStrings& strings)
{
    strings.BeginUpdate();
    rtl::ScopeExit endUpdate([&] { strings.EndUpdate(); });
    strings.Clear();
    for (const std::string& n : RegistryStore::Instance().ValueNames(BasePath()))
        strings.Add(n);
}

bool TRegistry::HasSubKeys()
{
    return !RegistryStore::Instance().KeyNames(BasePath()).empty();
}

bool TRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info)
{
    const auto v = RegistryStore::Instance().GetValue(BasePath(), name);
    if (!v) {
        // A missing value resets info to rdUnknown and size 0, which is what GetDataType then
        // answers.
        info = TRegDataInfo {};
        return false;
    }
    info.RegData = v->type;
    switch (v->type) {
    case TRegDataType::rdInteger:
        // A 5-byte string reports 6, and types other than integer and string report their stored
        // length.
        info.DataSize = 4;
        break;
    case TRegDataType::rdString:
    case TRegDataType::rdExpandString:
        info.DataSize = static_cast<int>(v->bytes.size()) + 1;
        break;
    default:
        info.DataSize = static_cast<int>(v->bytes.size());
        break;
    }
    return true;
}

TRegDataType TRegistry::GetDataType(const std::string& name)
{
    TRegDataInfo info;
    GetDataInfo(name, info);
    return info.RegData;
}

int TRegistry::GetDataSize(const std::string& name)
{
    TRegDataInfo info;
    return GetDataInfo(name, info) ? info.DataSize : -1;
}

RegValue TRegistry::GetData(const std::string& name)
{
    auto v = RegistryStore::Instance().GetValue(BasePath(), name);
    if (!v)
        throw ERegistryException(Format(msg::RegGetDataFailed, { name }));
    return std::move(*v);
}

void TRegistry::PutData(RegValue value)
{
    if (readOnly_)
        throw ERegistryException(Format(msg::RegSetDataFailed, { value.name }));
    const std::string name = value.name;
    if (!RegistryStore::Instance().SetValue(BasePath(), value))
        throw ERegistryException(Format(msg::RegSetDataFailed, { name }));
}

int32_t TRegistry::ReadInteger(const std::string& name)
{
    const RegValue v = GetData(name);
    if (v.type != TRegDataType::rdInteger)
        throw ERegistryException(Format(msg::InvalidRegType, { name }));
    return v.integer;
}

std::string TRegistry::ReadString(const std::string& name)
{
    auto v = RegistryStore::Instance().GetValue(BasePath(), name);
    if (!v)
        return {};
    // Unlike GetData, a missing value gives "" instead of raising; an expand string comes back as
    // stored.
    if (v->type != TRegDataType::rdString && v->type != TRegDataType::rdExpandString)
        throw ERegistryException(Format(msg::InvalidRegType, { name }));
    return std::move(v->bytes);
}

bool TRegistry::ReadBool(const std::string& name)
{
    // Any non-zero integer reads as true; a value of another type raises through ReadInteger.
    return ReadInteger(name) != 0;
}

std::vector<uint8_t> TRegistry::ReadBinaryData(const std::string& name)
{
    const RegValue v = GetData(name);
    if (v.type != TRegDataType::rdBinary)
        throw ERegistryException(Format(msg::InvalidRegType, { name }));
    return std::vector<uint8_t>(v.bytes.begin(), v.bytes.end());
}

int TRegistry::ReadBinaryData(const std::string& name, void* buffer, int bufSize)
{
    const std::vector<uint8_t> data = ReadBinaryData(name);
    // The size is checked before copying, so a buffer that is too small is left untouched. An
    // empty value copies nothing and answers 0.
    if (bufSize < 0 || data.size() > static_cast<size_t>(bufSize))
        throw ERegistryException(Format(msg::RegGetDataFailed, { name }));
    if (!data.empty())
        std::memcpy(buffer, data.data(), data.size());
    return static_cast<int>(data.size());
}

void TRegistry::WriteInteger(const std::string& name, int32_t value)
{
    RegValue v;
    v.name = name;
    v.type = TRegDataType::rdInteger;
    v.integer = value;
    PutData(std::move(v));
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    RegValue v;
    v.name = name;
    v.type = TRegDataType::rdString;
    v.bytes = value;
    PutData(std::move(v));
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value)
{
    RegValue v;
    v.name = name;
    v.type = TRegDataType::rdExpandString;
    v.bytes = value;
    PutData(std::move(v));
}

void TRegistry::WriteBool(const std::string& name, bool value)
{
    // Stored as integer 1 or 0, so both ReadBool and ReadInteger read it back.
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteBinaryData(const std::string& name, const void* buffer, int bufSize)
{
    // A negative size, or a null buffer with bytes to copy, raises before the store is touched.
    if (bufSize < 0 || (bufSize > 0 && !buffer))
        throw ERegistryException(Format(msg::RegSetDataFailed, { name }));
    RegValue v;
    v.name = name;
    v.type = TRegDataType::rdBinary;
    v.bytes.assign(static_cast<const char*>(buffer), static_cast<size_t>(bufSize));
    PutData(std::move(v));
}

} // namespace rtl
