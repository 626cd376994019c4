/*
 * Fixed SQL text for the save layer: the CREATE statement of each table and the lookups from the
 * enums to names. A name inside a CREATE statement has to equal the one the lookup gives for the
 * same enum value, or statements built from the lookups would miss the table or column.
 */
#include "Model/SaveSchema.h"

const char* const tblPlayer = "CREATE TABLE vd_table1(vd_id INTEGER PRIMARY KEY,vd_value BLOB);";
const char* const tblFighters = "CREATE TABLE vd_table2(vd_id INTEGER PRIMARY KEY,vd_value BLOB);";
const char* const tblFightersUpdate = "CREATE TABLE vd_table3(vd_id INTEGER PRIMARY KEY,vd_value BLOB);";
const char* const tblCaptains =
    "CREATE TABLE vd_table4(vd_id INTEGER PRIMARY KEY,vd_value BLOB,vd_value1 BLOB, vd_value2 BLOB, vd_value3 BLOB);";
// The pair vd_id1, vd_id2 has no UNIQUE constraint, so the schema itself does not stop two rows
// for one pair. SQLite fills vd_id when an insert leaves it out.
const char* const tblGalaxy =
    "CREATE TABLE vd_table5(vd_id INTEGER PRIMARY KEY,vd_id1 INTEGER, vd_id2 INTEGER, vd_value BLOB);";
const char* const tblTatter = "CREATE TABLE vd_table6(vd_id INTEGER PRIMARY KEY,vd_value BLOB);";
const char* const tblCombatInfo =
    "CREATE TABLE vd_table7(vd_id INTEGER PRIMARY KEY,vd_id1 INTEGER, vd_id2 INTEGER, vd_value BLOB);";

const char* saveTableName(SaveTable table) {
    switch (table) {
    case SaveTable::Player: return "vd_table1";
    case SaveTable::Fighters: return "vd_table2";
    case SaveTable::FightersUpdate: return "vd_table3";
    case SaveTable::Captains: return "vd_table4";
    case SaveTable::Galaxy: return "vd_table5";
    case SaveTable::Tatter: return "vd_table6";
    case SaveTable::CombatInfo: return "vd_table7";
    }
    // Reached only by a value outside the enum. saveTableCreateSql falls back to the same table,
    // so name and statement still agree.
    return "vd_table1";
}

const char* saveColumnName(SaveColumn column) {
    switch (column) {
    case SaveColumn::Id: return "vd_id";
    case SaveColumn::Id1: return "vd_id1";
    case SaveColumn::Id2: return "vd_id2";
    case SaveColumn::Value: return "vd_value";
    case SaveColumn::Value1: return "vd_value1";
    case SaveColumn::Value2: return "vd_value2";
    case SaveColumn::Value3: return "vd_value3";
    }
    // Same kind of fallback as for tables: vd_value is a column of all seven.
    return "vd_value";
}

const char* saveTableCreateSql(SaveTable table) {
    switch (table) {
    case SaveTable::Player: return tblPlayer;
    case SaveTable::Fighters: return tblFighters;
    case SaveTable::FightersUpdate: return tblFightersUpdate;
    case SaveTable::Captains: return tblCaptains;
    case SaveTable::Galaxy: return tblGalaxy;
    case SaveTable::Tatter: return tblTatter;
    case SaveTable::CombatInfo: return tblCombatInfo;
    }
    return tblPlayer;
}
