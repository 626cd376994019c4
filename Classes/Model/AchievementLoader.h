#pragma once
// Reads the achievement file ("Units/Achievement", scrambled XML) into AchievementGalaxy
// pages of AchievementType goals that it hands to the progress registry. Each goal loads
// (or starts) its saved state as it is read. A short-lived object; main thread only.

#include <cstddef>
#include <string>

class AchievementGalaxy;

class AchievementLoader {
public:
    // Highest achievement id a page may hold: its save key must stay inside the page's
    // block of a hundred.
    static constexpr int kMaxAchievementId = 99;

    // False only when the file cannot be read, unscrambled or parsed as XML.
    bool loadFromRawFileNamed(const char* path);
    bool parseFromXml(const char* text, size_t length);

    // Kept for callers that set them; the parse uses neither.
    void setAchievementGalaxy(AchievementGalaxy* galaxy) { galaxy_ = galaxy; }
    const std::string& getEncoding() const { return encoding_; }

private:
    std::string encoding_ = "UTF-8";
    AchievementGalaxy* galaxy_ = nullptr;
};
