// Where the program keeps the files that live beside it: "Appconfig.user", the .qm
// translations and the manuals. Tests point it at a temporary directory.
//
// An installed program directory may not be writable: the files a program changes are then
// kept in the user's configuration folder, starting as a copy of the file beside the program.
#pragma once

#include <QString>

#include <functional>

QString programDirectory();
void setProgramDirectory(const QString &path); // empty: back to the executable's directory
QString appConfigPath(); // the "Appconfig.user" to read and write (see changeableFilePath)

// Whether a file can be created in dir. Tried rather than read from the permission bits,
// which do not stop root, while a read-only mount stops everyone.
bool directoryWritable(const QString &dir);
// Tests: decides writability in place of directoryWritable (empty: back to trying).
void setWritabilityCheck(std::function<bool(const QString &dir)> check);

// The user's configuration folder for these programs (shared by all of them, as the program
// directory is).
QString userConfigDirectory();

// The file named fileName that a program in dir changes: dir/fileName when dir is writable;
// else the one in the user's configuration folder, copied there from dir when it is not there
// yet (a failed copy leaves no file, so the programs start from their defaults).
QString changeableFilePath(const QString &dir, const QString &fileName);
