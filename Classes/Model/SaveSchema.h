#pragma once
// The save database's tables and columns. These names are the only text the save layer
// ever puts into SQL; keys and values always travel as bound parameters or as integers.

// The statements that create the seven tables.
extern const char* const tblPlayer;          // vd_table1: player values by numeric key
extern const char* const tblFighters;        // vd_table2: fighter levels by fighter id
extern const char* const tblFightersUpdate;  // vd_table3: player fighter list lines by line index
extern const char* const tblCaptains;        // vd_table4: captains by captain id
extern const char* const tblGalaxy;          // vd_table5: stage scores by (galaxy, stage)
extern const char* const tblTatter;          // vd_table6: tatter counts by 6000 + tatter id
extern const char* const tblCombatInfo;      // vd_table7: kill counts by (galaxy, kind)

enum class SaveTable { Player, Fighters, FightersUpdate, Captains, Galaxy, Tatter, CombatInfo };

enum class SaveColumn { Id, Id1, Id2, Value, Value1, Value2, Value3 };

// "vd_table1" ... "vd_table7".
const char* saveTableName(SaveTable table);
// "vd_id", "vd_id1", "vd_id2", "vd_value", "vd_value1", "vd_value2", "vd_value3".
const char* saveColumnName(SaveColumn column);
// The table's CREATE statement (one of the tbl constants).
const char* saveTableCreateSql(SaveTable table);

// The order in which a new save creates its tables.
constexpr SaveTable kSaveTablesInCreationOrder[] = {
    SaveTable::Player, SaveTable::Fighters,   SaveTable::Captains,       SaveTable::Galaxy,
    SaveTable::Tatter, SaveTable::CombatInfo, SaveTable::FightersUpdate,
};
