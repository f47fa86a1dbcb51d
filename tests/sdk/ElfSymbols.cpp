/*
 * Reads a whole 64-bit ELF file into memory and walks its section headers to collect names from
 * the dynamic symbol table; a missing or too short file throws, and a file without such a table
 * gives an empty set.
 */
#include "ElfSymbols.h"

#include <elf.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

std::set<std::string> definedDynamicSymbols(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < sizeof(Elf64_Ehdr)) throw std::runtime_error("not an ELF file: " + path);
    auto* eh = reinterpret_cast<const Elf64_Ehdr*>(data.data());
    if (eh->e_ident[EI_CLASS] != ELFCLASS64) throw std::runtime_error("not ELF64: " + path);
    auto section = [&](size_t i) {
        size_t off = eh->e_shoff + i * eh->e_shentsize;
        if (off + sizeof(Elf64_Shdr) > data.size()) throw std::runtime_error("bad section table");
        return reinterpret_cast<const Elf64_Shdr*>(data.data() + off);
    };
    std::set<std::string> names;
    for (size_t i = 0; i < eh->e_shnum; ++i) {
        const Elf64_Shdr* sh = section(i);
        if (sh->sh_type != SHT_DYNSYM) continue;
        // For a symbol table, sh_link is the index of its string table, and st_name is an offset
        // into that.
        const Elf64_Shdr* strtab = section(sh->sh_link);
        size_t count = sh->sh_size / sizeof(Elf64_Sym);
        for (size_t k = 0; k < count; ++k) {
            auto* sym = reinterpret_cast<const Elf64_Sym*>(data.data() + sh->sh_offset + k * sizeof(Elf64_Sym));
            int bind = ELF64_ST_BIND(sym->st_info);
            // Undefined entries are imports from other libraries, and local ones are not visible
            // outside; both are skipped.
            if (sym->st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
            if (ELF64_ST_TYPE(sym->st_info) == STT_NOTYPE && sym->st_value == 0) continue;
            names.insert(std::string(data.data() + strtab->sh_offset + sym->st_name));
        }
    }
    return names;
}
