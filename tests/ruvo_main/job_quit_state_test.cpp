// Quitting while a chip job runs: every order of job end, quit question and answer.
#include "job_quit_state.h"

#include <gtest/gtest.h>

namespace {
using TStep = TJobQuitState::TQuitStep;
using TAfter = TJobQuitState::TAfterAnswer;

// A state whose job has already started. Tests that look at the kind pass their own.
TJobQuitState Running(TJobKind kind = TJobKind::Flash) {
  TJobQuitState state;
  state.JobStarted(kind);
  return state;
}
}  // namespace

TEST(JobQuitState, WithoutAJobQuitIsAtOnce) {
  TJobQuitState state;
  EXPECT_FALSE(state.JobRunning());
  EXPECT_EQ(TStep::QuitNow, state.QuitRequested());

  TJobQuitState ended = Running();
  EXPECT_TRUE(ended.JobRunning());
  // JobEnded returns true when the result may be shown now, and false when it is held until
  // QuitAnswered.
  EXPECT_TRUE(ended.JobEnded()) << "no question on screen: the result is shown at once";
  EXPECT_FALSE(ended.JobRunning());
  EXPECT_EQ(TStep::QuitNow, ended.QuitRequested());
}

TEST(JobQuitState, TheAnswerDecidesByWhetherTheJobEndedMeanwhile) {
  // The four rows are the full cross of two questions: did the job end while the user was asked,
  // and was the answer yes. A job that ended before a No gives ShowResult, since its result was
  // held back until then.
  struct TCase {
    bool endsWhileAsked;
    bool yes;
    TAfter after;
    bool runningAfter;
  };
  const TCase cases[] = {
      {false, true, TAfter::StopJobAndQuit, false},
      {false, false, TAfter::KeepRunning, true},
      {true, true, TAfter::DropResultAndQuit, false},
      {true, false, TAfter::ShowResult, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.endsWhileAsked ? "ended" : "running") + (c.yes ? ", yes" : ", no"));
    // Not the default kind, so the Kind() check below shows that the kind outlives the job's end
    // and the answer.
    TJobQuitState state = Running(TJobKind::Program);
    ASSERT_EQ(TStep::Ask, state.QuitRequested());
    if (c.endsWhileAsked) {
      EXPECT_FALSE(state.JobEnded()) << "the result waits for the answer";
    }
    EXPECT_EQ(c.after, state.QuitAnswered(c.yes));
    EXPECT_EQ(c.runningAfter, state.JobRunning());
    EXPECT_EQ(TJobKind::Program, state.Kind());
    if (c.runningAfter) {
      EXPECT_TRUE(state.JobEnded()) << "a job kept running ends as usual";
    }
    // No row has a job left here: the one kept running was ended just above.
    EXPECT_EQ(TStep::QuitNow, state.QuitRequested()) << "nothing is left waiting";
  }
}

TEST(JobQuitState, AQuestionOnScreenIsAnsweredBeforeAnotherQuit) {
  TJobQuitState asking = Running();
  ASSERT_EQ(TStep::Ask, asking.QuitRequested());
  EXPECT_EQ(TStep::Ignore, asking.QuitRequested()) << "the quit question is on screen";

  TJobQuitState jobAsking = Running();
  jobAsking.JobQuestionShown();
  EXPECT_EQ(TStep::Ignore, jobAsking.QuitRequested()) << "the job waits on its own question";
  // The ignored request is not remembered. After the job's own question is answered, quitting has
  // to be requested again, and it asks because the job still runs.
  jobAsking.JobQuestionAnswered();
  EXPECT_EQ(TStep::Ask, jobAsking.QuitRequested());
}

TEST(JobQuitState, AResultHeldByANoIsNotShownAgainByTheNextJob) {
  TJobQuitState state = Running(TJobKind::Load);
  ASSERT_EQ(TStep::Ask, state.QuitRequested());
  EXPECT_FALSE(state.JobEnded());
  EXPECT_EQ(TAfter::ShowResult, state.QuitAnswered(false));
  state.JobStarted(TJobKind::Blank);
  EXPECT_EQ(TJobKind::Blank, state.Kind());
  ASSERT_EQ(TStep::Ask, state.QuitRequested());
  // KeepRunning and not ShowResult: starting the Blank job has cleared the mark that the Load job
  // ended during its question.
  EXPECT_EQ(TAfter::KeepRunning, state.QuitAnswered(false));
}
