namespace candy {}
