#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/FileConfiguration.h"
#include "game/SaveManager.h"

namespace BrelkTools::Core::Save {

/// A data object persisted as one JSON file. T derives from SaveData<T> and lists its saved fields
/// in `template <class V> void Reflect(V& v)`; the file configuration is not part of the file.
///
/// Save() and Load() need a running engine when the configuration is relative to the persistent
/// data directory.
template <class T> class SaveData {
public:
    virtual ~SaveData() = default;

    /// A new T with the default file configuration ("mySave.save" in the data directory).
    static std::unique_ptr<T> Create() { return std::make_unique<T>(); }
    /// A new T saved through `saveFileConfig`.
    static std::unique_ptr<T> Create(FileConfiguration saveFileConfig) {
        auto data = std::make_unique<T>();
        data->fileConfig = std::move(saveFileConfig);
        return data;
    }
    /// A new T saved as "<saveName>.save" in the persistent data directory.
    static std::unique_ptr<T> Create(const std::string& saveName) {
        FileConfiguration config;
        config.fileName = saveName;
        config.fileExtension = "save";
        return Create(std::move(config));
    }
    /// A copy of `data`, fields and file configuration included.
    static std::unique_ptr<T> Duplicate(const T& data) { return std::make_unique<T>(data); }

    const FileConfiguration& SaveFileConfig() const { return fileConfig; }
    void SetSaveFileConfig(FileConfiguration value) { fileConfig = std::move(value); }

    /// OnBeforeSave(), writes the object over its file, OnAfterSave(). Returns whether the file
    /// was written; on failure (one error line) the previous file is left intact.
    bool Save() {
        OnBeforeSave();
        bool written =
            SaveManager<T>::Save(Self(), fileConfig.GetFilePath(), ExistingFileResolveMode::Replace);
        OnAfterSave();
        return written;
    }

    /// OnBeforeLoad(), reads the file into this object (fields the file holds are overwritten),
    /// ResetData() when it could not be read, then OnAfterLoad(). Returns whether it was read.
    bool Load() {
        OnBeforeLoad();
        bool read = SaveManager<T>::LoadTo(Self(), fileConfig.GetFilePath());
        if (!read) ResetData();
        OnAfterLoad();
        return read;
    }

    /// Deletes the file if it exists; false when that failed.
    bool DeleteFile() { return SaveManager<T>::DeleteSaveFile(fileConfig.GetFilePath()); }

    virtual void ResetData() {}
    virtual void OnBeforeSave() {}
    virtual void OnAfterSave() {}
    virtual void OnBeforeLoad() {}
    virtual void OnAfterLoad() {}

protected:
    SaveData() = default;
    SaveData(const SaveData&) = default;
    SaveData& operator=(const SaveData&) = default;

private:
    T& Self() { return static_cast<T&>(*this); }

    FileConfiguration fileConfig;
};

} // namespace BrelkTools::Core::Save
