// Shared by the settings-page fuzz targets: the pages of a utility that load a settings file,
// built once offscreen, and one input loaded into one of them as a file.
//
// Input layout: byte 0 picks the page (modulo the number of loader pages), the rest is the
// file. A refused file must leave every value of the form as it was.
//
// With FUZZ_WRITE_SEEDS=DIR set, a target writes each page's file as the page saves it, with
// the byte that picks the page in front, into DIR and exits: the seeds in fuzz/corpus.
#pragma once

#include "datalogsettingspage.h"
#include "dstsettingspage.h"
#include "fuzzsupport.h"
#include "generalsettingspage.h"
#include "inputfile.h"
#include "settingsfile.h"
#include "shellwindow.h"
#include "tousettingspage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pageloader {

// Loads the file at a path into the page, or saves the page's form to it; an empty string,
// or the reason it was refused.
using FileStep = std::function<QString(const QString &)>;
struct Load
{
    FileStep load, save;
    explicit operator bool() const { return bool(load); }
};

struct LoaderPage
{
    std::unique_ptr<QWidget> page;
    Load file;
    // A digest of the form's values since the last load that was taken. Fixed in size and off
    // the heap: a list kept from one input to the next would make the heap grow or shrink
    // with the values, and libFuzzer would then scan it for leaks after every input.
    std::array<char, 32> shown{};
    bool stale = true; // shown must be taken again before the next load
};

// The loader of a page of a shared kind, or none. A page's own kind (a utility's page that is
// no shared settings page) comes through extra.
inline Load loaderOf(QWidget *page, const std::function<Load(QWidget *)> &extra)
{
    if (auto *general = qobject_cast<GeneralSettingsPage *>(page)) {
        return {[general](const QString &path) {
                    const QString reason = general->readSettingsFile(path);
                    QString error;
                    const QList<quint16> image = general->formImage(&error);
                    FUZZ_REQUIRE(!image.isEmpty() || !error.isEmpty());
                    return reason;
                },
                [general](const QString &path) { return general->writeSettingsFile(path); }};
    }
    if (auto *tou = qobject_cast<TouSettingsPage *>(page)) {
        return {[tou](const QString &path) { return tou->settingsForm().load(path); },
                [tou](const QString &path) { return tou->settingsForm().save(path); }};
    }
    if (auto *dst = qobject_cast<DstSettingsPage *>(page)) {
        return {[dst](const QString &path) {
                    const QString reason = dst->settingsForm().load(path);
                    FUZZ_REQUIRE(dst->formWords().size() == DstSettingsPage::blockWords);
                    return reason;
                },
                [dst](const QString &path) { return dst->settingsForm().save(path); }};
    }
    if (auto *dataLog = qobject_cast<DataLogSettingsPage *>(page)) {
        return {[dataLog](const QString &path) { return dataLog->readSettingsFile(path); },
                [dataLog](const QString &path) { return dataLog->writeSettingsFile(path); }};
    }
    return extra ? extra(page) : Load();
}

// Every value the form shows, as text, each after its widget's name, so two states compare.
inline QStringList formValues(const QWidget *page)
{
    QStringList values;
    for (const QWidget *w : page->findChildren<QWidget *>()) {
        values << w->objectName();
        if (auto *spin = qobject_cast<const QSpinBox *>(w))
            values << QString::number(spin->value());
        else if (auto *real = qobject_cast<const QDoubleSpinBox *>(w))
            values << QString::number(real->value());
        else if (auto *combo = qobject_cast<const QComboBox *>(w))
            values << QString::number(combo->currentIndex()) << combo->currentText();
        else if (auto *edit = qobject_cast<const QLineEdit *>(w))
            values << edit->text();
        else if (auto *dateTime = qobject_cast<const QDateTimeEdit *>(w))
            values << dateTime->dateTime().toString(Qt::ISODate);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            values << QString::number(button->isChecked());
        else if (auto *list = qobject_cast<const QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                values << list->item(i)->text() << QString::number(list->item(i)->checkState());
        }
    }
    return values;
}

// SHA-256 over every value with its length, so no two different forms share a digest.
inline std::array<char, 32> formDigest(const QWidget *page)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &value : formValues(page)) {
        const qint64 length = value.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&length), sizeof length));
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(value.utf16()),
                                    value.size() * qsizetype(sizeof(char16_t))));
    }
    std::array<char, 32> digest;
    const QByteArray result = hash.result();
    FUZZ_REQUIRE(result.size() == qsizetype(digest.size()));
    std::copy(result.begin(), result.end(), digest.begin());
    return digest;
}

class Rig
{
public:
    // Builds every page of the profile's table and keeps those that load a settings file.
    Rig(const ShellProfile &profile, const std::function<Load(QWidget *)> &extra = {})
    {
        QList<int> kinds = profile.pages.keys();
        std::sort(kinds.begin(), kinds.end());
        for (const int kind : kinds) {
            std::unique_ptr<QWidget> page(profile.pages.value(kind)());
            if (Load load = loaderOf(page.get(), extra))
                pages.push_back({std::move(page), std::move(load), {}, true});
        }
        FUZZ_REQUIRE(!pages.empty());
        if (const QString seeds = qEnvironmentVariable("FUZZ_WRITE_SEEDS"); !seeds.isEmpty())
            writeSeeds(seeds);
    }

    void run(const uint8_t *data, size_t size)
    {
        if (size == 0)
            return;
        LoaderPage &target = pages[data[0] % pages.size()];
        const QString path = dir.filePath(QStringLiteral("settings.conf"));
        inputfile::write(path,
                         QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
        // The form is read once for each input: before a load only when the last load of this
        // page was taken, after a load only when it was refused (and then it is unchanged).
        if (target.stale) {
            target.shown = formDigest(target.page.get());
            target.stale = false;
        }
        const QString reason = target.file.load(path);
        if (reason.isEmpty())
            target.stale = true;
        else
            FUZZ_REQUIRE(formDigest(target.page.get()) == target.shown);
    }

private:
    [[noreturn]] void writeSeeds(const QString &seeds)
    {
        for (size_t i = 0; i < pages.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("seed%1.conf").arg(i));
            QFile::remove(path);
            FUZZ_REQUIRE(pages[i].file.save(path).isEmpty());
            QFile in(path);
            FUZZ_REQUIRE(in.open(QIODevice::ReadOnly));
            QFile out(seeds + QLatin1Char('/') + pages[i].page->metaObject()->className());
            FUZZ_REQUIRE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(1, char(i)) + in.readAll());
        }
        std::exit(0);
    }

    QTemporaryDir &dir = inputfile::scratchDir();
    std::vector<LoaderPage> pages;
};

// The offscreen application every target needs before building a widget.
inline void startApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
}

} // namespace pageloader
