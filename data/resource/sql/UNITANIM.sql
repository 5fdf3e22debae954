-- The unit animations: one value row per animation after the insert line,
-- ended by the unlock line. No rows yet.
LOCK TABLES `unitanim` WRITE;
INSERT INTO `unitanim` VALUES
UNLOCK TABLES;
