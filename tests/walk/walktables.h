// What the walk over every action knows of each utility: its actions, what each opens, for
// which models the main window hides it, and the meters to walk against.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace walk {

enum class Role {
    Page,       // opens a page in the main window
    Dialog,     // runs a modal dialog of the class named
    Connect,    // opens the port
    Disconnect, // closes the port
    Language,   // switches the interface language
    Exit,       // closes the main window
};

struct Action
{
    const char *name;
    Role role;
    const char *dialogClass = nullptr;
    QList<int> hiddenAt = {}; // model indexes for which the main window hides the action
};

// One meter configuration and what the utility makes of it.
struct Meter
{
    QString tag;
    QStringList args;   // metersim's
    QString startModel; // DeviceType stored before the start
    QString model;      // the model text once identified (the page label's)
    int index;          // the model index applied
    int display;        // display mode flag the meter reports, -1: the utility reads none
    QString variant;    // meter variant kept for the meter, empty: the utility keeps none
};

struct Utility
{
    QList<Action> actions;
    QList<Meter> meters;
    // Meters walked once more in Chinese (tags of meters above); none without a translation.
    QStringList chinese;
};

// A model the simulator plays and what the utility makes of it.
struct Model
{
    const char *simulated; // metersim --model
    const char *text;      // the model text once identified
    int index;
    const char *other; // a model stored before the start, so that identification shows
};

// One meter per model, variant letter and display flag (-1: the meter's default, not read).
inline QList<Meter> meterGrid(const QList<Model> &models, const QStringList &variants,
                              const QList<int> &displays)
{
    QList<Meter> meters;
    for (const Model &model : models) {
        for (const QString &variant : variants.isEmpty() ? QStringList{QString()} : variants) {
            for (const int display : displays) {
                Meter m{QLatin1String(model.simulated),
                        {QStringLiteral("--model"), QLatin1String(model.simulated)},
                        QLatin1String(model.other),
                        QLatin1String(model.text),
                        model.index,
                        display,
                        variant.isEmpty() ? QString() : QStringLiteral("H") + variant};
                if (!variant.isEmpty()) {
                    m.tag += QStringLiteral(" H") + variant;
                    m.args << QStringLiteral("--variant") << variant;
                }
                if (display >= 0) {
                    m.tag += QStringLiteral(" display %1").arg(display);
                    m.args << QStringLiteral("--display") << QString::number(display);
                }
                meters.append(m);
            }
        }
    }
    return meters;
}

// The actions of every main window around the utility's own: connecting first, the language
// second, the dialogs, disconnecting and leaving last.
inline QList<Action> withShellActions(const QList<Action> &own, bool language)
{
    QList<Action> actions{{"actionConnect", Role::Connect}};
    if (language)
        actions.append({"actionChangeLanguage", Role::Language});
    actions += own;
    actions += QList<Action>{{"actionConnectionSettings", Role::Dialog, "ConnectSetting"},
                             {"actionHelp", Role::Dialog, "QMessageBox"},
                             {"actionAbout", Role::Dialog, "AboutDlg"},
                             {"actionDisconnect", Role::Disconnect},
                             {"actionExit", Role::Exit}};
    return actions;
}

inline const Utility &utility(int row)
{
    static const QList<Utility> utilities = {
        // Orvex7100: the Orvex 7101 is served as the Orvex 7102.
        {.actions = withShellActions({{"actionRealTimeMetering", Role::Page},
                                      {"actionEnergy", Role::Page, nullptr, {2}},
                                      {"actionDemand", Role::Page, nullptr, {2}},
                                      {"actionEventLog", Role::Page, nullptr, {2}},
                                      {"actionDataLog", Role::Page, nullptr, {2, 3}},
                                      {"actionDeviceInformation", Role::Page},
                                      {"actionGeneralSettings", Role::Page},
                                      {"actionDaylightSTSettings", Role::Page, nullptr, {2}},
                                      {"actionTOUSettings", Role::Page, nullptr, {2}},
                                      {"actionDataLogSettings", Role::Page, nullptr, {2, 3}}},
                                     true),
         .meters = meterGrid({{"7101", "Orvex 7102", 2, "Orvex 7104"},
                              {"7102", "Orvex 7102", 2, "Orvex 7104"},
                              {"7103", "Orvex 7103", 3, "Orvex 7102"},
                              {"7104", "Orvex 7104", 4, "Orvex 7102"}},
                             {"F", "D"}, {0, 1}),
         .chinese = {"7102 HF display 0", "7102 HF display 1", "7104 HF display 0",
                     "7104 HF display 1"}},
        // Orvex7200: no display flag, no kept variant; the Orvex 7205 is known only from the
        // stored model (its identification names no model the utility has, so the model text
        // stays the first one).
        {.actions = withShellActions({{"actionRealTimeMetering", Role::Page},
                                      {"actionEnergy1", Role::Page},
                                      {"actionEnergy2", Role::Page},
                                      {"actionDemand", Role::Page},
                                      {"actionEventLog", Role::Page},
                                      {"actionAlarm_Log", Role::Page},
                                      {"actionDataLog", Role::Page, nullptr, {2, 3, 4}},
                                      {"actionDeviceInformation", Role::Page},
                                      {"actionGeneralSettings", Role::Page},
                                      {"actionDaylightSTSettings", Role::Page},
                                      {"actionTOUSettings", Role::Page},
                                      {"actionDataLogSettings", Role::Page, nullptr, {2, 3, 4}},
                                      {"actionAlarm_Settings", Role::Page}},
                                     false),
         .meters = meterGrid({{"7202", "Orvex 7202", 2, "Orvex 7204"},
                              {"7203", "Orvex 7203", 3, "Orvex 7202"},
                              {"7204", "Orvex 7204", 4, "Orvex 7202"},
                              {"7205", "Orvex 7202", 5, "Orvex 7205"}},
                             {}, {-1}),
         .chinese = {}},
        // Orvex5100
        {.actions = withShellActions({{"actionRealTimeMetering", Role::Page},
                                      {"actionEnergy", Role::Page, nullptr, {2}},
                                      {"actionDemand", Role::Page, nullptr, {2}},
                                      {"actionEventLog", Role::Page, nullptr, {2}},
                                      {"actionDeviceInformation", Role::Page},
                                      {"actionGeneralSettings", Role::Page},
                                      {"actionDaylightSTSettings", Role::Page, nullptr, {2}},
                                      {"actionTOUSettings", Role::Page, nullptr, {2}}},
                                     true),
         .meters = meterGrid({{"5102", "Orvex 5102", 2, "Orvex 5104"},
                              {"5103", "Orvex 5103", 3, "Orvex 5102"},
                              {"5104", "Orvex 5104", 4, "Orvex 5102"}},
                             {}, {0, 1}),
         .chinese = {"5102 display 0", "5102 display 1", "5104 display 0", "5104 display 1"}},
    };
    return utilities.at(row);
}

} // namespace walk
