-- The SQL unit table: one value row per unit after the insert line, ended
-- by the unlock line. No rows yet.
LOCK TABLES `unit` WRITE;
INSERT INTO `unit` VALUES
UNLOCK TABLES;
