// The answers file of headless runs: KF_SETUP_ANSWERS names a file whose
// lines answer the pages one after the other, for tests and scripted runs
// without a display (with a display the user answers).
//
//   <page> [<control>=<text> | +<control> | -<control> | select<control>=<n>
//          | pick<control>=<n>]... <button>
//
// Each line belongs to the next dialog shown, whose page id must be <page>:
// texts are typed into edit fields ("..." keeps blanks), boxes checked (+)
// or cleared (-), list items selected or picked (double click), then the
// button is clicked. The copy dialog (113) needs no line; "113 ticks=<n>
// <button>" clicks the button after n timer ticks. Lines starting with "#"
// are comments. A dialog without its line is fatal.
#pragma once

// Installs the stand-in user when KF_SETUP_ANSWERS is set and no display can
// be reached; whether it did.
bool InstallAnswersFromEnvironment();
