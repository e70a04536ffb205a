#pragma once

#include "platform/rtl/Object.h"
#include "platform/rtl/RegistryStore.h"

#include <cstdint>
#include <string>
#include <vector>

// TRegistry: keys and values of the settings store (RegistryStore), opened under a root key.
// Key paths use "\" between names; a path starting with "\" is taken from the root, any other from
// the open key. Names compare without regard to case.
namespace rtl {

class TStrings;

enum HKEY : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

struct TRegDataInfo {
    TRegDataType RegData = TRegDataType::rdUnknown;
    int DataSize = 0;
};

class TRegistry : public TObject {
public:
    TRegistry() = default;
    ~TRegistry() override;

    HKEY RootKey() const noexcept { return rootKey_; }
    // Changing the root closes the open key.
    void SetRootKey(HKEY root);
    // The open key's path below the root ("Software\Maker\Product"), empty when none is open.
    const std::string& CurrentPath() const noexcept { return currentPath_; }
    bool HasCurrentKey() const noexcept { return open_; }

    // Opens the key, creating it (and the keys above it) when allowed. False when it does not exist
    // and may not be created, or cannot be created; the previously open key stays open then.
    bool OpenKey(const std::string& key, bool canCreate);
    // Opens for reading only: writes through this object then fail.
    bool OpenKeyReadOnly(const std::string& key);
    // Writes what was changed through any TRegistry (RegistryStore::Flush) unless a batch of the
    // thread does it later; raises the store's error when the file cannot be written. Opening
    // another key closes this one first; the destructor closes too, reporting a failure.
    void CloseKey();
    // Raises ERegistryException ("Failed to create key %s") when the key cannot be created.
    bool CreateKey(const std::string& key);
    bool KeyExists(const std::string& key);
    // Deletes the key and everything below it.
    bool DeleteKey(const std::string& key);

    bool ValueExists(const std::string& name);
    bool DeleteValue(const std::string& name);
    void GetKeyNames(TStrings& strings);
    void GetValueNames(TStrings& strings);
    bool HasSubKeys();
    TRegDataType GetDataType(const std::string& name);
    // -1 for a missing value.
    int GetDataSize(const std::string& name);
    bool GetDataInfo(const std::string& name, TRegDataInfo& info);

    // Reads raise ERegistryException: "Failed to get data for '%s'" for a missing value (ReadString
    // answers "" instead), "Invalid data type for '%s'" for a value of another type.
    int32_t ReadInteger(const std::string& name);
    std::string ReadString(const std::string& name);
    bool ReadBool(const std::string& name);
    std::vector<uint8_t> ReadBinaryData(const std::string& name);
    // Copies at most bufSize bytes; answers the number copied. A buffer too small raises.
    int ReadBinaryData(const std::string& name, void* buffer, int bufSize);

    // Writes raise ERegistryException ("Failed to set data for '%s'") when no key can take them;
    // the store's own error, when the file cannot be written, comes from CloseKey.
    void WriteInteger(const std::string& name, int32_t value);
    void WriteString(const std::string& name, const std::string& value);
    void WriteExpandString(const std::string& name, const std::string& value);
    void WriteBool(const std::string& name, bool value);
    void WriteBinaryData(const std::string& name, const void* buffer, int bufSize);

private:
    RegPath Resolve(const std::string& key) const;
    RegPath BasePath() const;
    RegValue GetData(const std::string& name);
    void PutData(RegValue value);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    bool open_ = false;
    bool readOnly_ = false;
    std::string currentPath_;
};

} // namespace rtl
