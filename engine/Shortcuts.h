// The program group in the Start Menu and the product's shortcuts, made near the end of an
// installation run. The override switches decide whether Start Menu and Desktop shortcuts
// are made; a shortcut whose target is missing or empty is removed instead. Made shortcuts
// join the uninstall list and the files the run placed; failures are collected for the
// final report. Nothing here raises or asks the user.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/RunState.h"
#include "profile/Profile.h"

// Earlier installations put the program group and the desktop shortcuts into the folders
// of the account that ran setup; this run puts them into those of all users. So that a user
// sees one group, not two, the running account's copies of the shortcuts this run makes
// (those the switches let through) are deleted, its group folder goes when that leaves it
// empty, and their paths leave the uninstall log of InstallDir, where the earlier run
// listed them. Nothing happens where the account's folder is the all-users one. Returns
// the shortcut files deleted; failures are ignored (a shortcut left behind harms nothing).
std::vector<std::string> RemoveEarlierUserShortcuts(const TProductProfile& profile);

// Creates ProgramsDir + GroupName (one level) when the Start Menu switch is on and it is not
// there yet; a failure sets state.GroupFailure.
void CreateProgramGroup(const TProductProfile& profile, TRunState& state);

// The program group's folder.
std::string ProgramGroupFolder(const TProductProfile& profile);
// Every file the shortcut step may write or take away: the link files of the shortcuts that
// the switches serve, and the targets that an empty file stands for.
std::vector<std::string> ShortcutStepFiles(const TProductProfile& profile);

// Takes a file out of the way of the shortcut step (a link of the same name, an empty
// target); true when nothing is in the way any more. Empty: the file is deleted.
using MakeRoomFor = std::function<bool(const std::string& path)>;

// Processes each active shortcut in profile order. afterEachShortcut (may be empty) is called
// once for every shortcut that was made, removed or reported, not for one that a switch
// skips: the progress window advances its bar there and lets the message queue run.
void CreateShortcuts(const TProductProfile& profile, TRunState& state,
                     const std::function<void()>& afterEachShortcut, const MakeRoomFor& makeRoom = {});
