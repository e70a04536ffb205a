#pragma once

// The coils and holding registers of a simulated unit, by 0-based wire address. An address that
// the map does not define answers with exception 2 (illegal data address).

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class RegisterMap {
public:
    static constexpr int kAddresses = 65536;
    static constexpr int kMaxIncludeDepth = 8;

    // Nothing defined.
    RegisterMap();
    // Every address defined, all zero.
    static RegisterMap Full();
    // Reads the text format described in RegisterMap.cpp; throws std::runtime_error naming the
    // file and line of the first bad entry.
    static RegisterMap LoadFile(const std::string& path);
    static RegisterMap Parse(const std::string& text, const std::string& origin = "register map");

    void DefineCoils(int first, int count, bool value = false);
    void DefineRegisters(int first, int count, uint16_t value = 0);
    // Leaves the addresses undefined again: a unit without them (reads covering them fail).
    void RemoveCoils(int first, int count);
    void RemoveRegisters(int first, int count);
    bool HasCoils(int first, int count) const;
    bool HasRegisters(int first, int count) const;

    bool Coil(int address) const { return coils_[static_cast<size_t>(address)] != 0; }
    uint16_t Register(int address) const { return registers_[static_cast<size_t>(address)]; }
    // Defines the address when it was not.
    void SetCoil(int address, bool value);
    void SetRegister(int address, uint16_t value);

private:
    void LoadInto(const std::string& path, int depth);
    // folder: where included files are looked for (empty: the text came from no file).
    void ParseInto(const std::string& text, const std::string& origin, const std::string& folder, int depth);

    std::vector<uint8_t> coils_;
    std::vector<uint8_t> coilDefined_;
    std::vector<uint16_t> registers_;
    std::vector<uint8_t> registerDefined_;
};

} // namespace testsupport
