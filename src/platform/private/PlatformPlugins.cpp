// The platform plugins' folders and their metadata, read with the toolkit's own plugin loader.
#include "PlatformPlugins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// The interface that every platform plugin implements, as its metadata names it.
constexpr QLatin1String kPlatformInterface("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");

bool OffersPlatform(const QString& file, const QString& platform)
{
    // Read from the file's metadata section; the library is not loaded.
    const QJsonObject metaData = QPluginLoader(file).metaData();
    // A file without plugin metadata gives an empty object, whose IID reads as an empty string, so
    // it is refused here like a plugin of another kind.
    if (metaData.value(QLatin1String("IID")).toString() != kPlatformInterface)
        return false;
    // A missing or differently typed entry converts to an empty object or array, and the loop then
    // finds no key.
    const QJsonArray keys = metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const QJsonValue key : keys)
        if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::vector<std::string> PlatformPluginFolders(const std::string& pluginPath)
{
    std::vector<std::string> folders;
    if (!pluginPath.empty())
        folders.push_back(pluginPath);
    std::error_code error;
    // The link leads to the running program's file, whatever directory it was started from. Where
    // it cannot be read, error is set instead of an exception thrown, and this folder is left out.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        folders.push_back((program.parent_path() / "platforms").string());
    const QString listed = QFile::decodeName(std::getenv("QT_PLUGIN_PATH"));
    // Skipping empty parts keeps a doubled separator from adding "/platforms" at the root:
    // "/a::/b" gives only "/a/platforms" and "/b/platforms".
    for (const QString& folder : listed.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders.push_back(QFile::encodeName(folder + QLatin1String("/platforms")).toStdString());
    folders.push_back(QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms")).toStdString());
    return folders;
}

bool HasPlatformPlugin(const std::vector<std::string>& folders, const std::string& platform)
{
    const QString wanted = QString::fromStdString(platform);
    // A folder that does not exist lists no files. The name is tested first, so that only files
    // named like libraries are opened for their metadata.
    for (const std::string& folder : folders)
        for (const QFileInfo& file : QDir(QFile::decodeName(folder.c_str())).entryInfoList(QDir::Files))
            if (QLibrary::isLibrary(file.fileName()) && OffersPlatform(file.filePath(), wanted))
                return true;
    return false;
}
