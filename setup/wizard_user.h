// The answers file of headless runs: KF_SETUP_ANSWERS names a file whose
// lines answer the pages one after the other, for tests and scripted runs
// without a display (with a display the user answers).
//
//   <page> [<control>=<text> | +<control> | -<control> | pick<control>=<n>]... <button>
//
// Each line belongs to the next page shown, whose id must be <page>: texts
// are typed into controls, boxes checked (+) or cleared (-), list items
// picked (double click), then the button is clicked. "ticks=<n> <button>" on
// the copy dialog (113) clicks the button after n timer ticks. A page
// without a line left, or of another id, is fatal.
#pragma once

// Installs the stand-in user when KF_SETUP_ANSWERS is set and no display is.
void InstallAnswersFromEnvironment();
