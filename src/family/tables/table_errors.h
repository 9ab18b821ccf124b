// The error numbers the table layer raises. They are the family's numbers for the same
// conditions, so that its error handler reacts to them as it always has.
#pragma once

namespace hlv::table_err {

inline constexpr int file_missing = 1;         // table, database or index file not there
inline constexpr int file_in_use = 3;          // already open in this program without AGAIN
inline constexpr int record_out_of_range = 5;  // go to a record number the table lacks
inline constexpr int type_mismatch = 9;        // a value of another type than the field's
inline constexpr int syntax = 10;              // a structure or order key that does not parse
inline constexpr int field_missing = 12;       // no field of that name
inline constexpr int alias_missing = 13;       // no table open under that alias
inline constexpr int alias_in_use = 24;        // the alias names a table in another area
inline constexpr int no_order = 26;            // a seek in record number order
inline constexpr int numeric_overflow = 39;    // the number does not fit its field
inline constexpr int no_memory = 43;
inline constexpr int no_table = 52;            // nothing open in the current work area
inline constexpr int file_locked = 108;        // another user has the table locked or busy
inline constexpr int record_locked = 109;      // another user has the record locked
inline constexpr int must_be_exclusive = 110;  // compaction of a table opened shared
inline constexpr int invalid_path = 202;       // the folder does not exist
inline constexpr int read_error = 1104;
inline constexpr int write_error = 1105;       // also a full disk
inline constexpr int cannot_create = 1426;     // an output file cannot be created
inline constexpr int database_damaged = 1552;  // a database file that cannot be read
inline constexpr int invalid_name = 1558;      // an alias or name outside the name rules
inline constexpr int tag_missing = 1683;       // no order of that name
inline constexpr int access_denied = 1705;     // the system refuses, or another user has it
                                               // open exclusively (or we want it so)
inline constexpr int read_only = 1718;         // the file cannot be written
inline constexpr int table_damaged = 2091;     // SQLite finds the file damaged

}  // namespace hlv::table_err
