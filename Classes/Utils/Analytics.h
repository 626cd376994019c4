#pragma once
// Analytics hooks. This platform reports to no analytics service, so each is empty;
// callers keep calling them where a purchase or a start is worth counting.

inline void UM_INIT_GAME() {}
inline void UM_BUY_GEM_6RMB() {}
inline void UM_BUY_GEM_12RMB() {}
inline void UM_BUY_GEM_25RMB() {}
inline void UM_BUY_GEM_50RMB() {}
inline void UM_BUY_GEM_108RMB() {}
inline void UM_BUY_GEM_218RMB() {}
inline void UM_BUY_GEM_388RMB() {}
inline void UM_BUY_ENERGY_6RMB() {}
inline void UM_BUY_ENERGY_12RMB() {}
inline void UM_BUY_ENERGY_25RMB() {}
inline void UM_BUY_ENERGY_50RMB() {}
inline void UM_BUY_ENERGY_108RMB() {}
inline void UM_BUY_CAPTAIN_3_6RMB() {}
inline void UM_BUY_CAPTAIN_4_12RMB() {}
