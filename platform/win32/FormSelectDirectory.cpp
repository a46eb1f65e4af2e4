// The folder-selection dialog of the setup program, after the classic one of the VCL: the
// folder as an editable path, the current folder's subfolders and the drives. A double
// click opens a folder or a drive. OK takes the typed path (relative to the current folder
// when it names no drive); a path that does not exist is confirmed first, and No keeps the
// dialog open. The folder is never created here.
#include <algorithm>
#include <filesystem>

#include "platform/Controls.h"
#include "platform/FormDialogs.h"
#include "platform/win32/FormInternals.h"
#include "platform/win32/WideText.h"

namespace forms {

namespace {

constexpr const char* ParentEntry = "..";

std::filesystem::path PathOf(const std::string& utf8) { return platform::win32::Utf8ToWide(utf8); }

std::string Utf8Of(const std::filesystem::path& path) { return platform::win32::WideToUtf8(path.wstring()); }

// A missing path and a file both count as not a folder.
bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(platform::win32::Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Only drive-letter paths and paths starting with two backslashes count as complete; anything else
// is joined to the current folder.
bool NamesADrive(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') || path.starts_with("\\\\");
}

// A backslash is added only when missing: "C:\" with "Temp" gives "C:\Temp", and "C:\Temp" with
// "Apps" gives "C:\Temp\Apps".
std::string Joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

// Joining with an empty name adds a trailing backslash, so "C:" lists the drive's root. A folder
// that cannot be opened gives an empty list, entries whose kind cannot be read are skipped, and
// names are sorted ignoring case.
std::vector<std::string> SubfolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(Joined(folder, "")), error)) {
        std::error_code kindError;
        if (entry.is_directory(kindError)) names.push_back(Utf8Of(entry.path().filename()));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareStringOrdinal(platform::win32::Utf8ToWide(a).c_str(), -1, platform::win32::Utf8ToWide(b).c_str(),
                                    -1, TRUE) == CSTR_LESS_THAN;
    });
    return names;
}

// Bit n of the mask stands for the letter 'A' + n; a mask of 0b1100 gives "C:\" and "D:\".
std::vector<std::string> DriveRoots() {
    std::vector<std::string> drives;
    const DWORD present = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (present & (1u << letter)) drives.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
    }
    return drives;
}

std::string FirstDrive() {
    const std::vector<std::string> drives = DriveRoots();
    return drives.empty() ? std::string("C:\\") : drives.front();
}

class TSelectDirDlg : public TForm {
public:
    // The start folder is used only when it exists as a folder; otherwise the dialog opens the
    // first drive.
    explicit TSelectDirDlg(const std::string& startFolder) : TForm("TSelectDirDlg") {
        Design();
        OpenFolder(IsFolder(startFolder) ? startFolder : FirstDrive());
    }

    std::string Chosen;

private:
    // All bounds are design pixels that the form scales to the monitor's dpi. PathEdit is the
    // active control, so the focus starts in the path.
    void Design() {
        SetCaption("Select Directory");
        SetBorderStyle(TBorderStyle::Dialog);
        SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
        SetPosition(TPosition::ScreenCenter);
        SetClientSize(360, 292);
        NameLabel.SetBounds(8, 8, 344, 16);
        NameLabel.SetCaption("Directory name:");
        PathEdit.SetBounds(8, 24, 344, 21);
        FoldersLabel.SetBounds(8, 54, 220, 16);
        FoldersLabel.SetCaption("Directories:");
        Folders.SetBounds(8, 70, 220, 180);
        DrivesLabel.SetBounds(236, 54, 116, 16);
        DrivesLabel.SetCaption("Drives:");
        Drives.SetBounds(236, 70, 116, 180);
        for (const std::string& drive : DriveRoots()) Drives.AddItem(drive);
        Ok.SetBounds(196, 260, 75, 25);
        Ok.SetCaption("OK");
        Ok.SetDefault(true);
        Cancel.SetBounds(277, 260, 75, 25);
        Cancel.SetCaption("Cancel");
        // Esc presses this button through its Cancel flag. OK has no ModalResult, so it ends the
        // dialog only through Confirm, which can keep the dialog open.
        Cancel.Cancel = true;
        Cancel.ModalResult = mrCancel;
        SetActiveControl(&PathEdit);
        Folders.OnDblClick = [this](TComponent&) { OpenSelectedFolder(); };
        Drives.OnDblClick = [this](TComponent&) { OpenSelectedDrive(); };
        Ok.OnClick = [this](TComponent&) { Confirm(); };
    }

    void OpenFolder(const std::string& folder) {
        current_ = folder;
        PathEdit.SetText(folder);
        Folders.ClearItems();
        // ".." is offered only when the path has a part after its root: "C:\" has none, while
        // "C:\Temp" has "Temp".
        if (std::filesystem::path(PathOf(folder)).has_relative_path()) Folders.AddItem(ParentEntry);
        for (const std::string& name : SubfolderNames(folder)) Folders.AddItem(name);
    }

    void OpenSelectedFolder() {
        const int index = Folders.ItemIndex();
        if (index < 0) return;
        const std::string& name = Folders.Item(index);
        if (name == ParentEntry) {
            OpenFolder(Utf8Of(std::filesystem::path(PathOf(current_)).parent_path()));
        } else {
            OpenFolder(Joined(current_, name));
        }
    }

    void OpenSelectedDrive() {
        const int index = Drives.ItemIndex();
        // A drive that fails as a folder, such as a removable drive with no disk, is ignored.
        if (index >= 0 && IsFolder(Drives.Item(index))) OpenFolder(Drives.Item(index));
    }

    // An empty edit means the current folder. A relative name is taken inside the current folder,
    // so "Apps" in "C:\Program Files" gives "C:\Program Files\Apps". For a missing folder, any
    // answer but Yes keeps the dialog open with no result set.
    void Confirm() {
        std::string path = PathEdit.Text();
        if (path.empty()) path = current_;
        if (!NamesADrive(path)) path = Joined(current_, path);
        if (!IsFolder(path) &&
            MessageDlg(CreateFolderQuestion, TMsgDlgType::Confirmation, platform::MessageButtons::YesNo) != mrYes) {
            return;
        }
        Chosen = path;
        SetModalResult(mrOk);
    }

    TLabel NameLabel{this};
    TEdit PathEdit{this};
    TLabel FoldersLabel{this};
    TListBox Folders{this};
    TLabel DrivesLabel{this};
    TListBox Drives{this};
    TButton Ok{this};
    TButton Cancel{this};
    std::string current_;
};

}  // namespace

// chosen is written only when OK was accepted; a cancel, a close or termination returns false and
// leaves it unchanged.
bool SelectDirectory(const std::string& startFolder, std::string& chosen) {
    TSelectDirDlg dialog(startFolder);
    if (dialog.ShowModal() != mrOk) return false;
    chosen = dialog.Chosen;
    return true;
}

}  // namespace forms
