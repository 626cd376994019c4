#pragma once
// The station's content panels, numbered as the carousel, the mini loading bar and the
// status bar share them.

enum StationPanel {
    kPanelPlainInfo = 1,     // hangar
    kPanelMap = 2,           // galaxy map
    kPanelCollection = 3,
    kPanelAchievement = 4,
    kPanelOption = 5,        // options page
};

constexpr int kFirstStationPanel = kPanelPlainInfo;
constexpr int kLastStationPanel = kPanelOption;
