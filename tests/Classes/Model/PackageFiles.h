#pragma once
// The plain data files of the repository's Resources/ folder, for tests that check the
// real content: their text, and the folder's file names.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace packagefiles {

// tests/Classes/Model/ -> the repository root.
inline std::filesystem::path repositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}
inline std::filesystem::path resources() { return repositoryRoot() / "Resources"; }

// The whole file; empty when it cannot be read.
inline std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string resource(const std::string& relative) { return read(resources() / relative); }

} // namespace packagefiles
