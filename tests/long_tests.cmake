# Read by ctest after the discovered tests: the whole-game tests that run the
# game as processes need more than the suite's limit under the sanitizer
# build on a loaded machine. Each limit is at least twice the longest run
# seen with every core kept busy beside the suite.
# Many levels on the test clock, through the OpenGL device.
set_tests_properties(SinglePlayerWalk.FiveLevelsOfTheFirstWorldIntoTheSecond
                     SinglePlayerWalk.KilledRightAfterASaveResumesWhereItSaved PROPERTIES TIMEOUT 400)
# Network matches of two and three machines, whose waits for each other are
# paced to the real clock.
set_tests_properties(LanMatch.TwoRoundsEndInTheSameTableOnBothMachines
                     LanMatch.FromTheCommandLineOneRoundToAHundredPoints
                     LanMatch.TheHostGoesOnWhenTheClientLeaves
                     LanMatch.TheHostsWindowWithoutFocusKeepsTheGame
                     LanMatch.TheClientsWindowWithoutFocusKeepsTheGame
                     LanMatch.ThreeMachinesAgreeWhenOneLeavesMidRound
                     LanMatch.FiguresWalkAndBombsExplodeAlikeOnBothMachines
                     LanMatch.TheHostLeavingTheRoundCancelsTheClientsGame
                     LanMatch.TheHostEndingBetweenRoundsCancelsTheClientsGame
                     LanMatch.ForgedMessagesOfAThirdMachineChangeNothing PROPERTIES TIMEOUT 300)
# The lobby's screens and matches, whole local matches and the round replays.
set_tests_properties(InetLobby.EveryScreenIsReachedAndLeft InetLobby.HostAndJoinerReachPlay
                     LobbyLogin.ANewAccountNeedsThePasswordTwice
                     LobbyLogin.EveryLoginCodeShowsItsErrorAndTheFormMasksThePassword
                     LobbyLogin.TheShippedClientSearchesUntilEscapeOrCancel
                     MpMatch.AMatchOfTwoRoundsEntersTheWinnerAndTheLoser MpMatch.ATeamMatchEntersTheWinnersTeam
                     "Modes/RoundReplay.TheSameRoundTwiceInOneProcess/single  # GetParam() = single"
                     "Modes/RoundReplay.TheSameRoundTwiceInOneProcess/local  # GetParam() = local"
                     "Modes/RoundReplay.TheSameRoundInTwoProcesses/single  # GetParam() = single"
                     "Modes/RoundReplay.TheSameRoundInTwoProcesses/local  # GetParam() = local" PROPERTIES TIMEOUT 200)
