#pragma once
// The two folders the host hands the game, checked before the game starts: the package
// folder it reads its data from and the writable folder it saves into.

#include <string>
#include <vector>

namespace host {

// The files without which the game cannot start, as package paths.
const std::vector<std::string>& packageMarkerFiles();

// Those of packageMarkerFiles() that `dir` lacks (as regular files); empty when it holds
// the package.
std::vector<std::string> missingPackageFiles(const std::string& dir);

// Makes `dir` if need be and writes and removes a file in it. False, with the system's
// reason in `why`, when nothing can be written there.
bool canWriteIn(const std::string& dir, std::string& why);

} // namespace host
